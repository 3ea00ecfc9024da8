#include "operations/helpers.h"

#include <fmt/core.h>

#include <utility>

#include "core/scope_string.h"
#include "core/var_utils.h"
#include "operations/failures.h"

namespace tavrin {
namespace {

constexpr std::int32_t kCleaningRequired = 7047;

}  // namespace

Helpers::Helpers(JobVariables& jobVars, ConfigurationVariables& configVars,
                 CapabilitiesVariables& capVars, XMLJobControl& xmlJobControl, XMLConfig& xmlConfig,
                 HostFacilities host)
    : mJobVars(jobVars),
      mConfigVars(configVars),
      mCapVars(capVars),
      mXMLJobControl(xmlJobControl),
      mXMLConfig(xmlConfig),
      mHost(std::move(host)) {}

Helpers::PrinterPin::PrinterPin(Helpers& helpers)
    : mHelpers(helpers), mOuter(std::exchange(helpers.mPinned, helpers.mOpen)) {}

Helpers::PrinterPin::~PrinterPin() { mHelpers.mPinned = mOuter; }

TVQPrn* Helpers::PrinterPin::printer() const { return mHelpers.usablePrinter(); }

// Outside a pin, as on a thread that polls, the printer that is open now.
TVQPrn* Helpers::usablePrinter() const {
  const Opening& used = mPinned.value_or(mOpen);
  return used.number == mOpen.number ? used.printer : nullptr;
}

TVQPrn& Helpers::printer() const {
  TVQPrn* used = usablePrinter();
  if (used == nullptr) throw Error(kHelpersComponent, ErrorId::DeviceNotOpen);
  return *used;
}

void Helpers::checkForError(const TQXResponse& response, const Error& error, Alarms alarms) {
  throwIfSet(error);
  if (alarms == Alarms::Raise && response.alarmCode != 0) {
    throw Error(kHelpersComponent, static_cast<std::int32_t>(response.alarmCode), Severity::User);
  }
}

void Helpers::setLogAlarms(EventLogLevel level) {
  mLogAlarms = level == EventLogLevel::AlarmEvents || level == EventLogLevel::ErrorAlarmEvents;
}

void Helpers::reportAlarm(std::uint32_t alarmCode) const {
  if (!mLogAlarms) return;
  const TVQPrn* used = usablePrinter();
  const std::string source = fmt::format(
      "Device: {}\r\n{}", used != nullptr ? used->getPrinterName() : "", ScopeString::current());
  ErrorReporting::logAlarm(Error(source, static_cast<std::int32_t>(alarmCode), Severity::User),
                           EventType::Warning, source);
}

std::optional<std::uint32_t> Helpers::isDeviceInSession(TQXResponse& response, Error& error,
                                                        CloseComm closeComm) {
  readHeader(response, error, closeComm);
  if (error.isError() || response.reservationToken == 0) return std::nullopt;
  return response.reservationToken;
}

void Helpers::isDeviceInSession(Error& error, CloseComm closeComm) {
  const auto token = isDeviceInSession(mResponse, error, closeComm);
  // A token with its top bit set doesn't count as a reservation.
  if (token && static_cast<std::int32_t>(*token) > 0 && *token != printer().getReservationToken()) {
    error.set(kHelpersComponent, ErrorId::DeviceInSession);
  }
}

std::wstring Helpers::getStatusMessageString(std::int32_t statusCode) {
  if (statusCode == kCleaningRequired && mConfigVars.isDunmir) {
    return VarUtils::StringtoWString(cleaningMessage());
  }
  return ErrorReporting::getErrorMessageString(statusCode);
}

std::string Helpers::cleaningMessage() {
  Error error;
  const std::string counts = getStatus(StatusType::CardCount, mResponse, error);
  if (error.isOk() && !mConfigVars.configDataValid) getConfigData(mResponse, error);
  if (error.isError()) return {};

  // A printer that doesn't give the count has printed none. Overdue cleaning is a negative number.
  const std::int64_t printed = XMLParser::parseCardsSinceCleaning(counts, error);
  return fmt::format("Cleaning required in {} cards.",
                     mConfigVars.feederPathInterval.value - printed);
}

void Helpers::clearAllCachedInfo() {
  clearAllJobVariables();
  clearAllConfigVariables();
  clearAllCapabilitiesVariables();
  clearAvailableCardsInfo();
}

void Helpers::clearAllJobVariables() {
  mJobVars.Reset();
  mJobVars.availableCards.clear();
}

void Helpers::clearAllConfigVariables() {
  // The model and the firmware version still choose what is sent until the identity is next read.
  PrinterIdData identity{.firmwareVersion = mConfigVars.firmwareVersion,
                         .isAstrel = mConfigVars.isAstrel,
                         .isBorvan = mConfigVars.isBorvan,
                         .isPrintFarm = mConfigVars.isPrintFarm,
                         .isCeldra = mConfigVars.isCeldra,
                         .isDunmir = mConfigVars.isDunmir};
  static_cast<PrinterIdData&>(mConfigVars) = std::move(identity);
  mConfigVars.forgetPrinter();
  mConfigVars.ClearLUTData();
  mConfigVars.ClearWirelessData();
}

void Helpers::clearAllCapabilitiesVariables() { mCapVars.ResetCapVars(); }

void Helpers::clearAvailableCardsInfo() { mXMLConfig.ClearCardInfoStruct(); }

}  // namespace tavrin
