// Reading a card's stripe or barcode: a job without sides, a wait for its end, and a fetch.
#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "com/job/card_job.h"
#include "com/job/job.h"
#include "link/settings.h"
#include "platform/scope_exit.h"
#include "platform/wait.h"

namespace tavrin {
namespace {

using namespace std::chrono_literals;

constexpr auto kFirstPause = 1000ms;
constexpr auto kPollInterval = 500ms;

constexpr std::int32_t kMagReadError = 9001;
constexpr std::int32_t kInvalidBarcodeData = 20002;

// The Series 8 has the data ready while it cleans up, but for one run of firmware versions.
bool hasDataWhileCleaningUp(Call& call, bool& identityAsked) {
  const ConfigurationVariables& printer = call.configVars;
  if (!printer.isAstrel || printer.isCeldra) return false;

  // Open learns the model, but not the version. While that is unknown it is safer to wait. A
  // printer that doesn't tell it when first asked isn't asked again during the read.
  Error ignored;
  if (!printer.printerIdValid && !std::exchange(identityAsked, true)) {
    call.helpers.getDeviceInfo(call.response, ignored);
  }
  return printer.printerIdValid &&
         (Helpers::compareVersions(printer.firmwareVersion, ".02.06.08") < 0 ||
          Helpers::compareVersions(printer.firmwareVersion, ".02.06.13") > 0);
}

// A busy printer gives an empty state, and its refusal stays in the call's error.
JobPrintState getJobStatus(Call& call, LONG actionId) {
  const std::string reply = call.printer().getStatus(actionId, StatusType::Job, kDefaultBufferSize,
                                                     call.response, call.error);
  if (call.error.getID() == ErrorId::PrinterBusy) return {};
  call.check();
  return XMLParser::parseJobPrintState(reply);
}

// Whether the job has finished. Throws if it has failed or was cancelled.
bool statusCallback(Call& call, LONG actionId, bool& identityAsked) {
  const auto [state, errorCode] = getJobStatus(call, actionId);
  if (const std::int32_t code = errorCode.value_or(0); code != 0 && code != ErrorId::PrinterBusy) {
    Call::fail(code, Severity::Fatal,
               VarUtils::WStringtoString(call.helpers.getStatusMessageString(code)));
  }
  if (state == "done_error" || state == "cancelled_by_user" || state == "cancelled_by_error") {
    Call::fail(ErrorId::JobStatus, Severity::Fatal,
               fmt::format("ActionID {}: {}", actionId, state));
  }
  return state == "done_ok" ||
         (state == "cleaning_up" && hasDataWhileCleaningUp(call, identityAsked));
}

void awaitReading(Call& call, LONG actionId, DataSource source) {
  const bool isBarcode = source == DataSource::BarcodeData;
  const auto deadline =
      std::chrono::steady_clock::now() +
      (isBarcode ? linkSettings().barcodeReadTimeout : linkSettings().readMagDataTimeout).load();
  bool identityAsked = false;
  while (!statusCallback(call, actionId, identityAsked)) {
    wait(kPollInterval);
    if (std::chrono::steady_clock::now() <= deadline) continue;
    Call::fail(
        ErrorId::TimedOut, Severity::Retry,
        fmt::format("Timeout during {} data read operation.", isBarcode ? "barcode" : "magnetic"));
  }
}

XMLParser::Lines getData(Call& call, LONG actionId, DataSource source) {
  const std::string reply = call.printer().getData(static_cast<std::uint8_t>(source),
                                                   kDefaultBufferSize, call.response, call.error);
  if (call.error.isOk() && reply.empty()) call.error.set("CJob", ErrorId::InsufficientData);
  call.check();

  const bool isBarcode = source == DataSource::BarcodeData;
  XMLParser::Lines texts = XMLParser::parseGetData(
      reply,
      {.kind = isBarcode ? DataRequest::Kind::Barcode : DataRequest::Kind::Magnetic,
       .trackMask = static_cast<std::uint32_t>(source),
       .actionId = actionId,
       .wrongActionErrorId = isBarcode ? kInvalidBarcodeData : kMagReadError},
      call.error);
  call.check();
  return texts;
}

}  // namespace

void CJob::readCard(Call& call, DataSource source, std::span<BSTR* const> outputs, LONG& actionId,
                    short& alarmCode) {
  // A job is cancelled when an exchange with the printer has failed. A time-out alone is no such
  // failure, and leaves the job where it is.
  const ScopeExit cancelIfBroken([&] {
    if (call.error.isError() && actionId > 0 && call.hasPrinter()) JobCancel(actionId, &alarmCode);
  });

  describeCard(call, 1, source);
  sendCardJob(call, SendLayers::No, actionId);
  const std::uint32_t alarm = call.response.alarmCode;
  handOut(&alarmCode, alarm);
  if (alarm != 0) call.helpers.reportAlarm(alarm);

  wait(kFirstPause);
  if (actionId != 0) awaitReading(call, actionId, source);
  const XMLParser::Lines texts = getData(call, actionId, source);
  // A stripe may be written to another card as it was read, so its bytes come as they are. A
  // barcode is only read.
  for (std::size_t index = 0; index < std::min(texts.size(), outputs.size()); ++index) {
    if (source == DataSource::BarcodeData) {
      handOut(outputs[index], texts[index]);
    } else {
      handOut(outputs[index], VarUtils::BytestoWString(texts[index]));
    }
  }
  call.response.alarmCode = alarm;  // the caller gets that of the send, and not that of the fetch
}

HRESULT CJob::ReadMagData(DataSourceEnum tracksToRead, BSTR* track1Data, BSTR* track2Data,
                          BSTR* track3Data, LONG* actionID, short* alarmCode) {
  return runJob("ReadMagData", actionID, alarmCode, Polls::Pause, [&](Call& call) {
    // The tracks are also what the printer is asked for at the end, in one byte.
    const auto tracks = static_cast<DataSource>(byteArgument(tracksToRead, "tracksToRead"));
    requireNonNull(actionID);
    call.requireMagEncoder();
    call.requireNoForeignReservation();
    chooseCardDestination(call);
    requireArgument(tracksToRead != NoData && tracksToRead != BarcodeData, "Invalid DataSource.");

    std::vector<BSTR*> outputs;
    const auto want = [&](DataSourceEnum track, BSTR* output, const char* name) {
      if ((tracksToRead & track) == 0) return;
      requireNamed(output, name);
      outputs.push_back(output);
    };
    want(Track1Data, track1Data, "track1Data");
    want(Track2Data, track2Data, "track2Data");
    want(Track3Data, track3Data, "track3Data");
    readCard(call, tracks, outputs, *actionID, *alarmCode);
  });
}

HRESULT CJob::ReadBarcodeData(BSTR* barcodeType, BSTR* barcodeData, LONG* actionID,
                              short* alarmCode) {
  return runJob("ReadBarcodeData", actionID, alarmCode, Polls::Pause, [&](Call& call) {
    call.refreshCapabilities();
    if (!call.capVars.hasBarcode) Call::fail(ErrorId::NoBarcodeReader);
    call.requireNoForeignReservation();
    chooseCardDestination(call);
    requireNamed(barcodeData, "barcodeData");
    requireNamed(barcodeType, "barcodeType");
    requireNamed(actionID, "actionID");
    readCard(call, DataSource::BarcodeData, std::array{barcodeType, barcodeData}, *actionID,
             *alarmCode);
  });
}

}  // namespace tavrin
