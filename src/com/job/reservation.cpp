// Holding the printer for a session of several jobs.
#include <fmt/core.h>

#include "com/job/job.h"

namespace tavrin {
namespace {

constexpr std::int32_t kReservationFailed = 3025;

std::uint32_t requireToken(LONG token) {
  if (token < 1) throwInvalidArgument(fmt::format("Invalid reservationToken value: {}.", token));
  return static_cast<std::uint32_t>(token);
}

}  // namespace

HRESULT CJob::ReserveDevice(ReservationTypeEnum reservationType, LONG* reservationToken,
                            short* alarmCode) {
  return onPrinter("ReserveDevice", alarmCode, [&](Call& call) {
    const auto type =
        static_cast<ReservationType>(byteArgument(reservationType, "reservationType"));
    requireNamed(reservationToken, "reservationToken");
    *reservationToken = 0;
    call.printer().deviceReservation(0, type, call.response, call.error);
    // Callers tell a refusal by its token, and not by the result.
    if (call.error.getID() == kReservationFailed) call.error.reset();
    call.check();

    // The new token comes where an action id would; the token field holds that of the session.
    call.printer().setReservationToken(call.response.actionId);
    handOut(reservationToken, call.response.actionId);
  });
}

HRESULT CJob::GetReservationStatus(LONG reservationToken, VARIANT_BOOL* sessionGranted,
                                   short* alarmCode) {
  return onPrinter("GetReservationStatus", alarmCode, [&](Call& call) {
    requireNamed(sessionGranted, "sessionGranted");
    const std::uint32_t token = requireToken(reservationToken);
    call.printer().deviceReservation(token, ReservationType::Pending, call.response, call.error);
    call.check();
    handOut(sessionGranted, call.response.reservationToken == token);
  });
}

HRESULT CJob::IsDeviceInSession(LONG* reservationToken, VARIANT_BOOL* pVal) {
  return onPrinter("IsDeviceInSession", [&](Call& call) {
    requireNamed(reservationToken, "reservationToken");
    requireNonNull(pVal);
    const auto token = call.helpers.isDeviceInSession(call.response, call.error);
    handOut(reservationToken, token.value_or(0));
    handOut(pVal, token.has_value());
  });
}

HRESULT CJob::ReleaseDevice(LONG reservationToken, short* alarmCode) {
  return onPrinter("ReleaseDevice", alarmCode, [&](Call& call) {
    call.printer().deviceReservation(requireToken(reservationToken), ReservationType::Release,
                                     call.response, call.error);
    call.printer().setReservationToken(0);  // whatever the printer answered
  });
}

}  // namespace tavrin
