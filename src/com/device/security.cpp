// The printer lock, the keys and the non-volatile memory.
#include "com/device/device.h"
#include "core/text.h"

namespace tavrin {
namespace {

constexpr std::uint32_t kMemoryBufferSize = 65'536;

struct KeyComplaints {
  const char* argument;
  const char* wrongType;
  const char* tooLong;
};

constexpr KeyComplaints kEncryptionKey = {
    "Argument 'encryptionKey'",
    "Argument 'encryptionKey' must be an array of unsigned integers or a hexadecimal hyphen "
    "separated string.",
    "Argument 'encryptionKey' must be a 16 byte binary value."};

constexpr KeyComplaints kLockKey = {
    "Argument 'lockKey'",
    "Argument 'lockKey' must be an array of unsigned integers or a hexadecimal string.",
    "Argument 'lockKey' must be a 16 byte binary value."};

Key toKey(const VARIANT& value, const KeyComplaints& complaints) {
  if (const wchar_t* text = VarUtils::getText(value)) {
    const std::optional<Key> key =
        Helpers::convertLockKey(narrowSecretArgument(text, complaints.argument));
    if (!key) throwInvalidArgument(complaints.tooLong);
    return *key;
  }
  SAFEARRAY* array = isVariantArrayOf(value, VT_UI1) ? VarUtils::getSafeArray(value) : nullptr;
  const SafeArrayData<std::uint8_t> bytes(array);
  requireArgument(SUCCEEDED(bytes.status()) && SafeArrayGetDim(array) == 1, complaints.wrongType);
  // An array that has lost its data must not pass for an empty one, which is a key of zeros.
  requireArgument(bytes.elements().size() == array->rgsabound[0].cElements, complaints.wrongType);
  requireArgument(bytes.elements().size() <= Key().size(), complaints.tooLong);
  return Key(bytes.elements());
}

void requireLockableModel(const Call& call) { Call::requireModel(!call.configVars.isBorvan); }

void sendAction(Call& call, SecureActionType type, std::optional<std::int32_t> timeout = {}) {
  call.requireNoForeignReservation();
  call.helpers.specialPermissionSecAction(type, timeout, call.response, call.error);
  call.check();
}

}  // namespace

HRESULT CDevice::get_AuthenticationEnabled(VARIANT_BOOL* pVal) {
  return getProperty("GetAuthenticationEnabled", pVal, [](Call& call) {
    call.helpers.getResponseHeader(call.response, call.error);
    return call.configVars.authEnabled;
  });
}

HRESULT CDevice::get_EncryptionEnabled(VARIANT_BOOL* pVal) {
  return getProperty("GetEncryptionEnabled", pVal, [](Call& call) {
    call.helpers.getResponseHeader(call.response, call.error);
    return call.configVars.encryptionEnabled;
  });
}

HRESULT CDevice::LockPrinter(short* alarmCode) {
  return onPrinter("LockPrinter", alarmCode, [](Call& call) {
    requireLockableModel(call);
    sendAction(call, SecureActionType::LockPrinter);
  });
}

HRESULT CDevice::UnlockPrinter(LONG timeout, short* alarmCode) {
  return onPrinter("UnlockPrinter", alarmCode, [&](Call& call) {
    requireLockableModel(call);
    sendAction(call, SecureActionType::UnlockPrinter, timeout);
  });
}

HRESULT CDevice::get_IsPrinterLocked(VARIANT_BOOL* pVal) {
  return getProperty("IsPrinterLocked", pVal, [](Call& call) {
    requireLockableModel(call);
    return call.helpers.getGeneralStatusRecord(call.response, call.error).printer_lock == "locked";
  });
}

HRESULT CDevice::put_PrinterLockKey(VARIANT key) {
  return onPrinter("SetPrinterLockKey", [&](Call& call) {
    requireLockableModel(call);
    const Key converted = toKey(key, kLockKey);
    call.requireNoForeignReservation();
    call.printer().keys().printerLock = converted;
  });
}

HRESULT CDevice::put_PrinterEncryptionKey(VARIANT key) {
  return onPrinter("SetPrinterEncryptionKey", [&](Call& call) {
    const Key converted = toKey(key, kEncryptionKey);
    call.requireNoForeignReservation();
    call.printer().keys().dataEncryption = converted;
  });
}

HRESULT CDevice::GetNVMEMData(BSTR* xmlNVMEMData, short* alarmCode) {
  return onPrinter("GetNVMEMData", alarmCode, [&](Call& call) {
    requireNonNull(xmlNVMEMData);
    const auto reply = call.printer().getNVMEMData(kMemoryBufferSize, call.response, call.error);
    call.requireReply(asText(reply));
    handOut(xmlNVMEMData, VarUtils::BytestoWString(asText(reply)));
  });
}

HRESULT CDevice::SetNVMEMData(BSTR xmlNVMEMData, short* alarmCode) {
  return onPrinter("SetNVMEMData", alarmCode, [&](Call& call) {
    requireText(xmlNVMEMData, "xmlNVMEMData");
    const std::string document = narrowArgument(xmlNVMEMData, "Argument 'xmlNVMEMData'");
    sendAction(call, SecureActionType::UnlockEeprom);
    call.printer().setNVMEMData(asBytes(document), call.response, call.error);
  });
}

}  // namespace tavrin
