// The printer's running state, counters, sensors and logs, which are always read afresh.
#include "com/device/device.h"

namespace tavrin {
namespace {

// The printer doesn't tell how long a log is, only that it doesn't fit.
constexpr std::uint32_t kShortLogSize = 6144;
constexpr std::uint32_t kLongLogSize = 65'536;
constexpr std::uint32_t kLogSizeStep = 2048;
constexpr std::uint32_t kLargestLog = 2 * 1024 * 1024;

// The caller's pointers, in the order in which they stand in the methods.
struct StatusOut {
  BSTR* status;
  LONG* error;
  LONG* warning;
  LONG* jobsPending;
  LONG* jobsActive;
  LONG* jobsComplete;
  LONG* jobErrors;
  LONG* jobsTotal;
  LONG* nextActionID;
};

// A failed read is handed out too, with -1 for each counter.
void readPrinterStatus(Call& call, const StatusOut& out) {
  requireNonNull(out.status, out.error, out.warning, out.jobsPending, out.jobsActive,
                 out.jobsComplete, out.jobErrors, out.jobsTotal, out.nextActionID);
  const GeneralStatus status = call.helpers.getGeneralStatus(call.response, call.error);
  handOut(out.status, VarUtils::StringtoWString(status.printer_state));
  handOut(out.error, status.error);
  handOut(out.warning, status.warning);
  handOut(out.jobsPending, status.num_jobs_receiving_or_pending);
  handOut(out.jobsActive, status.num_jobs_inprogress);
  handOut(out.jobsComplete, status.num_jobs_done_ok);
  handOut(out.jobErrors, status.num_jobs_done_error);
  handOut(out.jobsTotal, status.num_jobs_total);
  handOut(out.nextActionID, status.action_id_next);
}

std::string readLog(Call& call, std::uint8_t log, ClearLog clear) {
  const bool isShort = log == Errors || log == CleanEvents || log == Service;
  std::string text;
  for (auto size = isShort ? kShortLogSize : kLongLogSize; size <= kLargestLog;
       size += kLogSizeStep) {
    text = call.printer().getLog(log, clear, size, call.response, call.error);
    if (call.error.getID() != ErrorId::ResponseTooLarge) break;
  }
  call.requireReply(text);
  return text;
}

}  // namespace

HRESULT CDevice::GetPrinterStatus(BSTR* status, LONG* error, LONG* jobsPending, LONG* jobsActive,
                                  LONG* jobsComplete, LONG* jobErrors, LONG* jobsTotal,
                                  LONG* nextActionID, short* alarmCode) {
  return onPrinter("GetPrinterStatus", alarmCode, [&](Call& call) {
    LONG unasked = 0;
    readPrinterStatus(call, {status, error, &unasked, jobsPending, jobsActive, jobsComplete,
                             jobErrors, jobsTotal, nextActionID});
  });
}

HRESULT CDevice::GetPrinterStatusEx(BSTR* status, LONG* error, LONG* warning, LONG* jobsPending,
                                    LONG* jobsActive, LONG* jobsComplete, LONG* jobErrors,
                                    LONG* jobsTotal, LONG* nextActionID, short* alarmCode) {
  return onPrinter("GetPrinterStatusEx", alarmCode, [&](Call& call) {
    readPrinterStatus(call, {status, error, warning, jobsPending, jobsActive, jobsComplete,
                             jobErrors, jobsTotal, nextActionID});
  });
}

HRESULT CDevice::GetStatusMessageString(LONG statusCode, BSTR* message) {
  // Alone among the members it has no open check: without a printer it gives 65535, not 65001.
  return guarded("GetStatusMessageString", [&] {
    const std::shared_ptr<Session> owner = session();
    const DeviceLocks locks(owner.get());
    if (!owner || owner->printer == nullptr) Call::fail(ErrorId::Unexpected, Severity::Retry);
    requireNonNull(message);
    // Its reads go to the printer that is open now, even when it is re-entered during another
    // call's wait: that call's printer may have been closed since.
    const Call call(*owner, mResponse);
    handOut(message, call.helpers.getStatusMessageString(statusCode));
  });
}

HRESULT CDevice::get_ParamChgCounter(LONG* pVal) {
  return getProperty("GetParamChgCounter", pVal, [](Call& call) {
    return call.helpers.getGeneralStatusRecord(call.response, call.error).param_chg_counter;
  });
}

HRESULT CDevice::GetTotalCardCount(LONG* cardCount, short* alarmCode) {
  return onPrinter("GetTotalCardCount", alarmCode, [&](Call& call) {
    requireNamed(cardCount, "cardCount");
    setToZero(cardCount);
    *cardCount = XMLParser::parseTotalCardCount(call.readStatus(StatusType::CardCount), call.error);
  });
}

HRESULT CDevice::GetRejectCardCount(LONG* cardsInBin, LONG* cardsRejected, short* alarmCode) {
  return onPrinter("GetRejectCardCount", alarmCode, [&](Call& call) {
    requireNonNull(cardsInBin, cardsRejected);
    setToZero(cardsInBin, cardsRejected);
    const RejectedCards cards =
        XMLParser::parseRejectedCards(call.readStatus(StatusType::CardCount), call.error);
    handOut(cardsInBin, cards.inRejectBin);
    handOut(cardsRejected, cards.total);
  });
}

HRESULT CDevice::ClearRejectBinCounter(short* alarmCode) {
  return onPrinter("ClearRejectBinCounter", alarmCode, [](Call& call) {
    call.requireNoForeignReservation();
    call.controlDevice(DeviceCommand::ClearRejectBin);
  });
}

HRESULT CDevice::GetAvailableMemory(MemorySourceEnum memType, LONG* memSize, short* alarmCode) {
  return onPrinter("GetAvailableMemory", alarmCode, [&](Call& call) {
    requireNamed(memSize, "memSize");
    setToZero(memSize);
    const bool isFlash = memType == MemFlash;
    const std::string reply =
        call.readStatus(isFlash ? StatusType::FreeFlash : StatusType::FreeRam);
    *memSize = XMLParser::parseFreeMemory(reply, isFlash ? MemoryType::Flash : MemoryType::RAM,
                                          call.error);
  });
}

HRESULT CDevice::GetSensorStates(VARIANT* sensorStates, short* alarmCode) {
  return onPrinter("GetSensorStates", alarmCode, [&](Call& call) {
    requireNamed(sensorStates, "sensorStates");
    call.handOutLines(sensorStates, call.helpers.getSensorStates(call.response, call.error));
  });
}

HRESULT CDevice::GetSensorValues(VARIANT* sensorValues, short* alarmCode) {
  return onPrinter("GetSensorValues", alarmCode, [&](Call& call) {
    requireNamed(sensorValues, "sensorValues");
    call.handOutLines(sensorValues, call.helpers.getSensorValues(call.response, call.error));
  });
}

HRESULT CDevice::GetI2CErrorStats(BSTR* xmlErrorStats, short* alarmCode) {
  return onPrinter("GetI2CErrorStats", alarmCode, [&](Call& call) {
    requireArgument(xmlErrorStats != nullptr, "Argument 'xmlErrorStats' cannot be NULL.");
    handOut(xmlErrorStats, call.readStatus(StatusType::I2cErrors));
  });
}

HRESULT CDevice::GetLog(LogTypeEnum logType, VARIANT_BOOL clear, BSTR* xmlLog, short* alarmCode) {
  return onPrinter("GetLog", alarmCode, [&](Call& call) {
    const std::uint8_t log = byteArgument(logType, "logType");
    requireNamed(xmlLog, "xmlLog");
    handOut(xmlLog, readLog(call, log, toBool(clear) ? ClearLog::Yes : ClearLog::No));
  });
}

}  // namespace tavrin
