// What the laminator can be told to do: restore, save and load its parameters, and calibrate.
#include <fmt/core.h>

#include "com/laminator/laminator.h"
#include "platform/wait.h"

namespace tavrin {
namespace {

using namespace std::chrono_literals;

// For the start of a calibration, and again for its end.
constexpr auto kCalibrationTimeout = 10'000ms;
constexpr auto kCalibrationPause = 100ms;

void sendLaminatorSave(Call& call) { call.controlDevice(DeviceCommand::SaveLaminator, "save"); }

// The cached offsets are dropped first: a command whose reply is lost may have been carried out.
void replaceParameters(Call& call, DeviceCommand command, std::string_view value = {}) {
  call.configVars.configDataValid = false;
  call.controlDevice(command, value);
}

void startCalibration(Call& call) {
  call.helpers.getMediaStatus(call.response, call.error);
  call.check();
  const bool top = call.configVars.topLaminateMedia.type != 0;
  const bool bottom = call.configVars.bottomLaminateMedia.type != 0;
  if (top && bottom) {
    call.controlDevice(DeviceCommand::CalibrateBothLaminates, "both");
  } else if (top) {
    call.controlDevice(DeviceCommand::CalibrateTopLaminate, "top");
  } else if (bottom) {
    call.controlDevice(DeviceCommand::CalibrateBottomLaminate, "bottom");
  } else {
    Call::fail(ErrorId::InvalidArgument, Severity::Fatal, "No laminate installed.");
  }
}

// A time-out leaves the printer to go on: it is neither stopped nor told to save.
void awaitPrinterState(Call& call, std::string_view state, std::string_view phase) {
  const DWORD start = GetTickCount();
  do {
    const GeneralStatus status = call.helpers.getGeneralStatus(call.response, call.error);
    call.check();
    if (status.printer_state == state) return;
    wait(kCalibrationPause);
  } while (std::chrono::milliseconds(GetTickCount() - start) < kCalibrationTimeout);
  Call::fail(ErrorId::Unexpected, Severity::Fatal,
             fmt::format("Timeout waiting for {} of laminate calibration.", phase));
}

}  // namespace

HRESULT CLaminator::RestoreDefaultConfiguration(short* alarmCode) {
  return onPrinter("RestoreDefaultConfiguration", alarmCode, [](Call& call) {
    requireLaminator(call);
    call.requireNoForeignReservation();
    replaceParameters(call, DeviceCommand::RestoreLaminator, "default");
  });
}

HRESULT CLaminator::SaveParameters(short* alarmCode) {
  return onPrinter("SaveParameters", alarmCode, [](Call& call) {
    requireLaminator(call);
    call.requireNoForeignReservation();
    sendLaminatorSave(call);
  });
}

// Unlike the others it is sent, on purpose, whoever has reserved the printer.
HRESULT CLaminator::LoadParameters(short* alarmCode) {
  return onPrinter("LoadParameters", alarmCode, [](Call& call) {
    requireLaminator(call);
    replaceParameters(call, DeviceCommand::LoadLaminator);
  });
}

HRESULT CLaminator::CalibrateLaminate(short* alarmCode) {
  return onPrinter("CalibrateLaminate", alarmCode, [](Call& call) {
    requireLaminator(call);
    call.requireNoForeignReservation();
    startCalibration(call);
    awaitPrinterState(call, "diagnostic_mode", "start");
    awaitPrinterState(call, "idle", "completion");
    sendLaminatorSave(call);
  });
}

}  // namespace tavrin
