#include <algorithm>

#include "core/mutex.h"
#include "operations/failures.h"
#include "operations/helpers.h"

namespace tavrin {
namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t kLargestJobList = 512 * kDocumentBufferSize;

constexpr auto kBusyPause = 150ms;
constexpr int kMaxBusyRetries = 400;

constexpr auto kScanIteration = 5000ms;
constexpr auto kScanPause = 250ms;

// The second half of a query: what the parser makes of a reply that has been fetched.
template <class Parser>
auto parse(std::string_view reply, Parser parser, Error& error) -> decltype(parser(reply, error)) {
  if (error.isError()) return {};
  return parser(reply, error);
}

void extendTimeouts(TVQPrn& printer, const UsbTimeouts& needed) {
  if (printer.getInterfaceType() != InterfaceType::Usb) return;
  if (needed.read) printer.setReadTimeout(std::max(*needed.read, printer.getReadTimeout()));
  if (needed.write) printer.setWriteTimeout(std::max(*needed.write, printer.getWriteTimeout()));
}

GeneralStatus unreadStatus() {
  return {.failed_fw_loads = -1,
          .mempool_block_avail = -1,
          .num_jobs_receiving_or_pending = -1,
          .num_jobs_inprogress = -1,
          .num_jobs_done_ok = -1,
          .num_jobs_done_error = -1,
          .num_jobs_cancelled = -1,
          .num_jobs_total = -1,
          .action_id_next = -1,
          .param_chg_counter = -1};
}

}  // namespace

// The first half of every query: the command's reply, which must not be empty.
std::string Helpers::fetch(Error& error, const std::function<std::string(TVQPrn&)>& command) {
  std::string reply = attempt(error, [&] { return command(printer()); });
  if (error.isOk() && reply.empty()) error.set(kHelpersComponent, ErrorId::InsufficientData);
  return error.isOk() ? std::move(reply) : std::string();
}

std::string Helpers::getStatus(StatusType type, TQXResponse& response, Error& error,
                               CloseComm closeComm) {
  return fetch(error, [&](TVQPrn& link) {
    return link.getStatus(0, type, kDefaultBufferSize, response, error, closeComm);
  });
}

std::string Helpers::getConfig(TQXResponse& response, Error& error) {
  return fetch(error, [&](TVQPrn& link) {
    return link.getConfiguration(kDocumentBufferSize, response, error);
  });
}

void Helpers::readHeader(TQXResponse& response, Error& error, CloseComm closeComm) {
  attempt(error, [&] {
    printer().getStatus(0, StatusType::Header, kDefaultBufferSize, response, error, closeComm);
  });
}

std::int16_t Helpers::getResponseHeader(TQXResponse& response, Error& error, CloseComm closeComm) {
  readHeader(response, error, closeComm);
  if (error.isOk()) {
    mConfigVars.passKeyEnabled = response.passKeyEnabled;
    mConfigVars.encryptionEnabled = response.encryptionEnabled;
    mConfigVars.authEnabled = response.authEnabled;
    mConfigVars.securityFlagsValid = true;
  }
  return static_cast<std::int16_t>(response.alarmCode);
}

void Helpers::readIdentity(TVQPrn& printer, CheckOpen checkOpen, EepromLock eepromLock,
                           TQXResponse& response, Error& error) {
  const std::string reply = attempt(
      error, [&] { return printer.getPrinterID(kDefaultBufferSize, response, error, checkOpen); });
  if (error.isError() || reply.empty()) return;
  mConfigVars.ClearPrinterIdData();
  XMLParser::parsePrinterId(reply, mConfigVars, eepromLock, error);
  mConfigVars.printerIdValid = error.isOk();
}

void Helpers::readPrinterIdentity(TVQPrn& printer, TQXResponse& response, Error& error) {
  readIdentity(printer, CheckOpen::No, EepromLock::Optional, response, error);
}

void Helpers::getDeviceInfo(TQXResponse& response, Error& error, EepromLock eepromLock) {
  attempt(error, [&] { readIdentity(printer(), CheckOpen::Yes, eepromLock, response, error); });
}

void Helpers::getConfigData(TQXResponse& response, Error& error) {
  const std::string reply = getConfig(response, error);
  if (error.isOk()) {
    mConfigVars.ResetConfigVars();
    mConfigVars.ClearLUTData();
    mConfigVars.ocpLanguage.clear();
    extendTimeouts(printer(), XMLParser::parseConfiguration(reply, mConfigVars, error));
  }
  mConfigVars.configDataValid = error.isOk();
}

void Helpers::getWirelessConfig(TQXResponse& response, Error& error) {
  const std::string reply = getConfig(response, error);
  if (error.isError()) return;
  mConfigVars.ClearWirelessData();
  XMLParser::parseWirelessConfig(reply, mConfigVars, error);
}

void Helpers::getCapabilities(TQXResponse& response, Error& error, CloseComm closeComm) {
  const std::string reply = fetch(error, [&](TVQPrn& link) {
    return link.getCapabilities(ReportType::Capabilities, kDocumentBufferSize, response, error,
                                closeComm);
  });
  if (error.isOk()) {
    mCapVars.ResetCapVars();
    XMLParser::parseCapabilities(reply, mCapVars, mXMLJobControl, error);
  }
  mCapVars.capabilitiesValid = error.isOk();
}

void Helpers::getCardTypes(TQXResponse& response, Error& error, CloseComm closeComm) {
  const std::string reply = fetch(error, [&](TVQPrn& link) {
    return link.getCapabilities(ReportType::Media, kDocumentBufferSize, response, error, closeComm);
  });
  if (error.isOk()) XMLParser::parseCardTypes(reply, mJobVars, error);
}

void Helpers::getMediaStatus(TQXResponse& response, Error& error, CloseComm closeComm) {
  std::string reply;
  int retries = 0;
  do {
    reply = getStatus(StatusType::Media, response, error, closeComm);
  } while (error.getID() == ErrorId::PrinterBusy && retries++ < kMaxBusyRetries &&
           mHost.wait(kBusyPause));
  if (error.isError()) return;

  mConfigVars.ClearRibbonData();
  XMLParser::parseRibbonData(reply, mConfigVars, error);
  if (mConfigVars.isDunmir) return;  // these printers report only a ribbon
  mConfigVars.ClearFilmData();
  XMLParser::parseFilmData(reply, mConfigVars, error);
  mConfigVars.ClearLaminateData();
  XMLParser::parseLaminateData(reply, mConfigVars, error);
}

void Helpers::getJobStatus(TQXResponse& response, Error& error) {
  const std::string reply = fetch(error, [&](TVQPrn& link) {
    return link.getStatus(mJobVars.jobStatus.actionId, StatusType::Job, kDefaultBufferSize,
                          response, error);
  });
  if (error.isError()) return;
  const std::uint32_t laminatorAlarm = XMLParser::parseJobStatus(reply, mJobVars, error);
  if (response.alarmCode == 0) response.alarmCode = laminatorAlarm;
}

GeneralStatus Helpers::getGeneralStatus(TQXResponse& response, Error& error) {
  return attempt(error, [&] {
    // A lock that can't be had fails the read (65017), rather than giving an empty status as if
    // the printer had reported nothing.
    const MutexLock lock(kGeneralStatusMutex);
    const std::string reply = getStatus(StatusType::General, response, error);
    if (error.isError()) return unreadStatus();
    mGeneralStatus = XMLParser::parseGeneralStatus(reply, error);
    return mGeneralStatus;
  });
}

GeneralStatus Helpers::getGeneralStatusRecord(TQXResponse& response, Error& error) {
  getGeneralStatus(response, error);
  return mGeneralStatus;
}

PanelPowerLevels Helpers::getPanelPowerLevels(PowerSet set, TQXResponse& response, Error& error) {
  const auto parser = [set](std::string_view reply, Error& failure) {
    return XMLParser::parsePowerAdjustments(reply, set, failure);
  };
  return parse(getConfig(response, error), parser, error);
}

EncoderOffsets Helpers::getEncoderOffsets(TQXResponse& response, Error& error) {
  return parse(getConfig(response, error), XMLParser::parseEncoderOffsets, error);
}

std::optional<std::int32_t> Helpers::getMifareEncoderOffset(TQXResponse& response, Error& error) {
  return parse(getConfig(response, error), XMLParser::parseMifareEncoderOffset, error);
}

ClockTime Helpers::getClock(TQXResponse& response, Error& error) {
  return parse(getConfig(response, error), XMLParser::parseClock, error);
}

TransferTempOffsets Helpers::getTransferTempOffsets(TQXResponse& response, Error& error) {
  return parse(getConfig(response, error), XMLParser::parseTransferTempOffsets, error);
}

std::int32_t Helpers::getHeadResistance(TQXResponse& response, Error& error) {
  return parse(getConfig(response, error), XMLParser::parseHeadResistance, error);
}

NetworkParamsRecord Helpers::getNetworkParams(TQXResponse& response, Error& error) {
  return parse(getConfig(response, error), XMLParser::parseNetworkParams, error);
}

Helpers::Lines Helpers::getSensorStates(TQXResponse& response, Error& error) {
  return parse(getStatus(StatusType::Sensors, response, error), XMLParser::parseSensorStates,
               error);
}

Helpers::Lines Helpers::getSensorValues(TQXResponse& response, Error& error) {
  return parse(getStatus(StatusType::Sensors, response, error), XMLParser::parseSensorValues,
               error);
}

Helpers::Lines Helpers::getWirelessStatus(TQXResponse& response, Error& error) {
  return parse(getStatus(StatusType::Wireless, response, error), XMLParser::parseWirelessStatus,
               error);
}

Helpers::Lines Helpers::getWirelessRadioStatus(TQXResponse& response, Error& error) {
  return parse(getStatus(StatusType::WirelessRadio, response, error),
               XMLParser::parseWirelessRadioStatus, error);
}

Helpers::Lines Helpers::getJobList(TQXResponse& response, Error& error) {
  std::string reply;
  for (std::uint32_t size = kDocumentBufferSize; size <= kLargestJobList; size *= 2) {
    reply = fetch(error, [&](TVQPrn& link) {
      return link.getStatus(0, StatusType::JobList, size, response, error);
    });
    if (error.getID() != ErrorId::ResponseTooLarge) break;
  }
  return parse(reply, XMLParser::parseJobList, error);
}

std::string Helpers::getWirelessAccessPoints(std::int32_t scanIterations, std::uint32_t bufferSize,
                                             TQXResponse& response, Error& error) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  // In milliseconds, as the clock's own unit overflows for the largest counts.
  const auto timeLeft = [&] {
    return std::chrono::ceil<std::chrono::milliseconds>(Clock::now() - start) <=
           scanIterations * kScanIteration;
  };
  do {
    std::string reply = fetch(error, [&](TVQPrn& link) {
      return link.getStatus(0, StatusType::AccessPoints, bufferSize, response, error);
    });
    if (error.isError() || XMLParser::hasAccessPoints(reply)) return reply;
  } while (timeLeft() && mHost.wait(kScanPause));
  error.set(kHelpersComponent, ErrorId::TimedOut);
  return {};
}

}  // namespace tavrin
