#include "com/call.h"

#include <algorithm>

#include "core/scope_string.h"
#include "core/var_utils.h"
#include "operations/failures.h"

namespace tavrin {

Call::Call(Session& owner, TQXResponse& lastResponse) : session(owner), response(lastResponse) {}

TVQPrn& Call::printer() const {
  TVQPrn* pinned = mPin.printer();
  if (pinned == nullptr) fail(ErrorId::DeviceNotOpen);
  return *pinned;
}

void Call::requireReply(std::string_view reply) const {
  check();
  if (reply.empty()) fail(ErrorId::InsufficientData, Severity::Retry);
}

void Call::fail(std::int32_t id, Severity severity, std::string description) {
  throw Error(ScopeString::current(), id, severity, std::move(description));
}

void Call::requireOpen() const {
  if (!printer().isOpen()) fail(ErrorId::DeviceNotOpen);
}

void Call::requireNoForeignReservation() {
  helpers.isDeviceInSession(error);
  check();
}

void Call::requireMagEncoder() {
  refreshCapabilities();
  if (capVars.magEncoder == "none") fail(ErrorId::NoMagEncoder);
}

void Call::requireModel(bool offersThis) {
  if (!offersThis) fail(ErrorId::InvalidDevice);
}

void Call::requireInRange(std::string_view subject, std::int32_t value, std::int32_t min,
                          std::int32_t max) {
  Error error;
  checkInRange(ScopeString::current(), subject, value, min, max, error);
  throwIfSet(error);
}

void Call::refreshIdentity() {
  if (!configVars.printerIdValid) helpers.getDeviceInfo(response, error);
  check();
}

void Call::refreshConfiguration() {
  if (!configVars.configDataValid) helpers.getConfigData(response, error);
  check();
}

void Call::refreshCapabilities() {
  if (!capVars.capabilitiesValid) helpers.getCapabilities(response, error);
  check();
}

void Call::refreshSecurityFlags() {
  if (!configVars.securityFlagsValid) helpers.getResponseHeader(response, error);
  check();
}

void Call::refreshMediaStatus() {
  if (!configVars.laminateDataValid) helpers.getMediaStatus(response, error);
  check();
}

void Call::noteSecurityFlags() {
  configVars.authEnabled = response.authEnabled;
  configVars.encryptionEnabled = response.encryptionEnabled;
  configVars.securityFlagsValid = true;
}

const ConfigurationVariables& Call::configuration() {
  refreshConfiguration();
  return configVars;
}

const CapabilitiesVariables& Call::capabilities() {
  refreshCapabilities();
  return capVars;
}

void Call::refreshAlarm() {
  Error ignored;
  helpers.getResponseHeader(response, ignored);
}

std::string Call::readStatus(StatusType type) {
  std::string reply = helpers.getStatus(type, response, error);
  check();
  return reply;
}

void Call::sendConfiguration(Reread reread) {
  helpers.sendConfiguration(xmlConfig.BuildConfiguration(), reread, response, error);
  check();
}

void Call::controlDevice(DeviceCommand command, std::string_view value, std::int32_t iterations) {
  printer().deviceControl(XMLConfig::BuildDeviceCntrlCmd(command, value, iterations), response,
                          error);
  check();
}

void Call::handOutLines(VARIANT* out, const Helpers::Lines& lines) {
  check();
  if (SUCCEEDED(result)) result = VarUtils::StringVectortoVariant(lines, out);
}

void Call::handOutNames(VARIANT* out, const Helpers::Lines& names) {
  check();
  std::vector<std::wstring> texts(names.size());
  std::ranges::transform(names, texts.begin(), VarUtils::BytestoWString);
  if (SUCCEEDED(result)) result = VarUtils::WStringVectortoVariant(texts, out);
}

}  // namespace tavrin
