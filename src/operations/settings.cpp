#include "operations/failures.h"
#include "operations/helpers.h"

namespace tavrin {
namespace {

using namespace std::chrono_literals;

// The printer needs this long before it reports a setting that it was just given.
constexpr auto kSettlePause = 100ms;

}  // namespace

void Helpers::sendConfiguration(std::string_view document, Reread reread, TQXResponse& response,
                                Error& error) {
  attempt(error, [&] { printer().setConfiguration(document, response, error); });
  mXMLConfig.resetConfigValues();
  if (error.isError() || reread == Reread::No) return;

  mHost.wait(kSettlePause);
  mConfigVars.ResetConfigVars();
  getConfigData(response, error);
}

void Helpers::sendStaged(Reread reread, TQXResponse& response, Error& error) {
  sendConfiguration(mXMLConfig.BuildConfiguration(), reread, response, error);
}

void Helpers::setEncoderOffsets(std::optional<std::int32_t> mag,
                                std::optional<std::int32_t> smartCard, TQXResponse& response,
                                Error& error) {
  if (!mConfigVars.configDataValid) getConfigData(response, error);
  checkInRange(kHelpersComponent, "Invalid Magnetic Offset value", mag, mConfigVars.magOffset,
               error);
  checkInRange(kHelpersComponent, "Invalid Smartcard Offset value", smartCard,
               mConfigVars.smartCardOffset, error);
  if (error.isError()) return;
  mXMLConfig.setEncoderOffsets(mag, smartCard);
  sendStaged(Reread::Yes, response, error);
}

void Helpers::setMifareEncoderOffset(std::int32_t offset, TQXResponse& response, Error& error) {
  if (!mConfigVars.configDataValid) getConfigData(response, error);
  checkInRange(kHelpersComponent, "Invalid Smartcard Offset value", offset,
               mConfigVars.mifareOffset, error);
  if (error.isError()) return;
  mXMLConfig.setMifareEncoderOffset(offset);
  sendStaged(Reread::Yes, response, error);
}

void Helpers::setClock(const ClockTime& time, TQXResponse& response, Error& error) {
  const auto& limits = mConfigVars.clock;
  checkInRange(kHelpersComponent, "Invalid value for 'month'", time.month, limits.month, error);
  checkInRange(kHelpersComponent, "Invalid value for 'day'", time.day, limits.day, error);
  checkInRange(kHelpersComponent, "Invalid value for 'year'", time.year, limits.year, error);
  checkInRange(kHelpersComponent, "Invalid value for 'hour'", time.hour, limits.hour, error);
  checkInRange(kHelpersComponent, "Invalid value for 'minute'", time.minute, limits.minute, error);
  if (error.isError()) return;
  mXMLConfig.setClock(time.month, time.day, time.year, time.hour, time.minute);
  sendStaged(Reread::No, response, error);
}

void Helpers::setCurrentTime(Error& error) {
  if (mConfigVars.clockSupported) setClock(getCurrentTime(), mResponse, error);
}

ClockTime Helpers::getCurrentTime() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return {.month = static_cast<std::uint8_t>(now.wMonth),
          .day = static_cast<std::uint8_t>(now.wDay),
          .year = now.wYear,
          .hour = static_cast<std::uint8_t>(now.wHour),
          .minute = static_cast<std::uint8_t>(now.wMinute)};
}

}  // namespace tavrin
