#include <algorithm>
#include <charconv>
#include <limits>

#include "core/text.h"
#include "operations/ciphers.h"
#include "operations/failures.h"
#include "operations/helpers.h"
#include "operations/shared_values.h"
#include "state/serial_number.h"

namespace tavrin {
namespace {

using namespace std::chrono_literals;

constexpr auto kRefreshPause = 50ms;

// A signed message is filled with zeros to its size, and they are signed too.
constexpr std::size_t kHostMessageSize = 20;
constexpr std::size_t kActionMessageSizeBeyondModel = 44;

struct ActionRow {
  SecureActionType type;
  std::string_view name;
};

constexpr ActionRow kActions[] = {
    {SecureActionType::SetSingleSided, "set_single_sided"},
    {SecureActionType::SetDoubleSided, "set_double_sided"},
    {SecureActionType::ResetSystemDefaults, "reset_system_defaults"},
    {SecureActionType::ResetPhysicalAddress, "reset_physical_address"},
    {SecureActionType::ResetOem, "reset_oem"},
    {SecureActionType::ResetPrinterSerialNumber, "reset_printer_serial_number"},
    {SecureActionType::ClearErrorLog, "clear_error_log"},
    {SecureActionType::ClearCardCleaningLog, "clear_card_cleaning_log"},
    {SecureActionType::ClearServiceLog, "clear_service_log"},
    {SecureActionType::ResetCardCount, "reset_card_count"},
    {SecureActionType::ResetImpressionCount, "reset_impression_count"},
    {SecureActionType::CancelPrinterPasskey, "cancel_printer_passkey"},
    {SecureActionType::ResetLaminatorSerialNumber, "reset_laminator_serial_number"},
    {SecureActionType::ResetCardsLaminated, "reset_cards_laminated"},
    {SecureActionType::LockPrinter, "lock_printer"},
    {SecureActionType::UnlockPrinter, "unlock_printer"},
    {SecureActionType::ResetMediaAuthConfig, "reset_media_auth_cfg"},
    {SecureActionType::UnlockEeprom, "unlock_eeprom"},
    {SecureActionType::ClearI2cErrorStats, "clear_i2c_error_stats"},
    {SecureActionType::SetStackerInstalled, "set_stacker_installed"},
    {SecureActionType::ClearStackerInstalled, "clear_stacker_installed"},
    {SecureActionType::SetTeeth16Installed, "set_teeth16_installed"},
    {SecureActionType::ClearTeeth16Installed, "clear_teeth16_installed"},
};

std::string_view nameOf(SecureActionType type) {
  const auto* row = std::ranges::find(kActions, type, &ActionRow::type);
  if (row == std::end(kActions)) {
    throw Error(kHelpersComponent, ErrorId::InvalidArgument, Severity::Retry,
                "Invalid/Unknown SecureActionTypeEnum.");
  }
  return row->name;
}

bool isLockAction(SecureActionType type) {
  return type == SecureActionType::LockPrinter || type == SecureActionType::UnlockPrinter;
}

struct Nonce {
  std::string digits;
  std::uint32_t value = 0;
};

Nonce requestNonce(TVQPrn& printer, NonceKind kind, TQXResponse& response) {
  Error error;
  const std::string reply = printer.getNONCE(kind, kDefaultBufferSize, response, error);
  throwIfSet(error);
  Nonce nonce{XMLParser::parseNonce(reply, error)};
  throwIfSet(error);

  const char* first = nonce.digits.data();
  if (std::from_chars(first, first + nonce.digits.size(), nonce.value, 16).ec ==
      std::errc::result_out_of_range) {
    nonce.value = std::numeric_limits<std::uint32_t>::max();
  }
  return nonce;
}

// Signs the model, the serial value and the nonce, both least significant byte first, and the
// action's name.
Hmac sign(const Key& key, const PrinterIdData& identity, const Nonce& nonce,
          std::string_view action, std::size_t messageSize) {
  std::string message = identity.model;
  const auto serial = static_cast<std::uint32_t>(toInt(serialNumberToValue(identity.serNum)));
  for (const std::uint32_t word : {serial, nonce.value}) {
    for (int shift = 0; shift < 32; shift += 8) message += static_cast<char>(word >> shift);
  }
  message += action;
  if (key.isZero() || message.size() > messageSize) {
    throw Error(kHelpersComponent, ErrorId::Encryption);
  }
  message.resize(messageSize);
  return hmacSha1(key, asBytes(message));
}

}  // namespace

HostAuthentication Helpers::authenticateHost(TVQPrn& printer) {
  Error error;
  const HostAuthentication result = attemptSecurely(error, [&] {
    const Nonce nonce = requestNonce(printer, NonceKind::HostAuthentication, mResponse);
    readIdentity(printer, CheckOpen::Yes, EepromLock::Optional, mResponse, error);
    throwIfSet(error);
    return HostAuthentication{nonce.value, sign(printer.keys().hostAuthentication, mConfigVars,
                                                nonce, {}, kHostMessageSize)};
  });
  throwIfSet(error);
  return result;
}

Key Helpers::signingKey(SecureActionType type) {
  if (!isLockAction(type)) return readActionKey();

  PrinterKeys& keys = printer().keys();
  if (keys.printerLock.isZero()) keys = getPrinterKeys(CloseComm::Yes);
  if (keys.printerLock.isZero()) throw Error(kHelpersComponent, ErrorId::Encryption);
  return keys.printerLock;
}

void Helpers::specialPermissionSecAction(SecureActionType type, std::optional<std::int32_t> timeout,
                                         TQXResponse& response, Error& error) {
  attemptSecurely(error, [&] {
    getDeviceInfo(mResponse, error);
    throwIfSet(error);
    const std::string_view action = nameOf(type);
    const Key key = signingKey(type);

    const Nonce nonce = requestNonce(printer(), NonceKind::SecureAction, response);
    const Hmac hmac = sign(key, mConfigVars, nonce, action,
                           mConfigVars.model.size() + kActionMessageSizeBeyondModel);
    const SecretString document =
        XMLConfig::BuildSPSecureAction({.action = action,
                                        .model = mConfigVars.model,
                                        .serial = serialNumberToValue(mConfigVars.serNum),
                                        .nonce = nonce.digits,
                                        .hmac = toSecretHex(hmac),
                                        .timeout = timeout});
    printer().secureAction(SecureActionKind::SpecialPermission,
                           encryptRequest(document, CloseComm::Yes).message, mResponse, error);
    throwIfSet(error);
    if (!isLockAction(type)) refreshAfterAction();
  });
}

// A maintenance action can change any of the three.
void Helpers::refreshAfterAction() {
  Error error;
  mHost.wait(kRefreshPause);
  getConfigData(mResponse, error);
  throwIfSet(error);
  mHost.wait(kRefreshPause);
  getCapabilities(mResponse, error);
  throwIfSet(error);
  mHost.wait(kRefreshPause);
  getResponseHeader(mResponse, error);
  throwIfSet(error);
}

}  // namespace tavrin
