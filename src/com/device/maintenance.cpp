// New firmware, the clock, and getting a card out by way of the flipper.
#include "com/device/device.h"
#include "core/file_utils.h"

namespace tavrin {
namespace {

void requireClock(Call& call) {
  if (call.configuration().clockSupported) return;
  Call::fail(ErrorId::NotSupported, Severity::Retry,
             "Clock functionality not supported with current firmware version.");
}

// No firmware may reach a printer that hasn't saved its settings.
void prepareForFirmware(Call& call) {
  call.printer().clearError(call.response, call.error);
  call.check();
  call.printer().nvmBackup(BackupType::Save, 0, call.response, call.error);
  call.check();
  if (call.configVars.authEnabled) call.helpers.initSecurityKeys(call.error);
  call.check();
}

}  // namespace

HRESULT CDevice::UpgradeFirmware(BSTR firmwareFile, short* alarmCode) {
  return onPrinter("UpgradeFirmware", alarmCode, [&](Call& call) {
    requireText(firmwareFile, "firmwareFile");
    call.refreshSecurityFlags();
    call.requireNoForeignReservation();
    const std::vector<std::uint8_t> image = FileUtils::readFile(firmwareFile, "Device");

    prepareForFirmware(call);
    call.printer().sendJob(JobType::Firmware, image, SendLayers::No, call.response, call.error);
    call.check();
    call.helpers.clearAllCachedInfo();
  });
}

HRESULT CDevice::FlipCard(short* alarmCode) {
  return onPrinter("FlipCard", alarmCode, [](Call& call) {
    Call::requireModel(call.configVars.isDunmir);
    call.requireNoForeignReservation();
    call.controlDevice(DeviceCommand::Transport, "engine_to_flipper_eject");
  });
}

HRESULT CDevice::GetClock(BYTE* month, BYTE* day, LONG* year, BYTE* hour, BYTE* minute,
                          short* alarmCode) {
  return onPrinter("GetClock", alarmCode, [&](Call& call) {
    requireArgument(month && day && year && hour && minute, "Time/date arguments cannot be NULL.");
    requireClock(call);
    const ClockTime time = call.helpers.getClock(call.response, call.error);
    call.check();
    handOut(month, time.month);
    handOut(day, time.day);
    handOut(year, time.year);
    handOut(hour, time.hour);
    handOut(minute, time.minute);
  });
}

HRESULT CDevice::SetClock(BYTE month, BYTE day, LONG year, BYTE hour, BYTE minute,
                          short* alarmCode) {
  return onPrinter("SetClock", alarmCode, [&](Call& call) {
    // The clock may be set while another host has reserved the printer.
    requireClock(call);
    call.helpers.setClock({month, day, year, hour, minute}, call.response, call.error);
  });
}

}  // namespace tavrin
