// XMLConfig: the documents of the secure channel.
#include <fmt/core.h>

#include "core/error.h"
#include "core/text.h"
#include "documents/xml_config.h"

namespace tavrin {
namespace {

struct KeyElements {
  SecurityKeyType type;
  std::string_view current;
  std::string_view replacement;
};

constexpr KeyElements kKeyElements[] = {
    {SecurityKeyType::HostAuthentication, "current_host_authentication_key",
     "new_host_authentication_key"},
    {SecurityKeyType::DataEncryption, "current_data_encryption_key", "new_data_encryption_key"},
    {SecurityKeyType::PrinterLock, "current_printer_lock_key", "new_printer_lock_key"},
};

constexpr std::size_t kBinaryPasskeySize = 16;

XmlValue binaryPasskey(std::string_view passkey) {
  if (passkey.size() < kBinaryPasskeySize) throw Error("XMLConfig", ErrorId::InvalidArgument);
  return toSecretHex(asBytes(passkey).first(kBinaryPasskeySize));
}

}  // namespace

std::string XMLConfig::BuildKeyExchange(std::uint64_t modulus, std::uint64_t base,
                                        std::uint64_t hostInterimKey) {
  return writeDocument("diffie_hellman", [&](XmlElement& root) {
    root.addLeaves({{"modulus", fmt::format("0x{:016x}", modulus)},
                    {"base", fmt::format("{:x}", base)},
                    {"host_interim_key", fmt::format("0x{:016x}", hostInterimKey)}});
  });
}

SecretString XMLConfig::BuildSPSecureAction(const SecureActionRequest& request) {
  return writeSecretDocument("action", [&](XmlElement& root) {
    root.setText(request.action);
    root.add("printer").addAttributes(
        {{"model", request.model}, {"serial", request.serial}, {"nonce", request.nonce}});
    root.addLeaves(
        {{"hmac", request.hmac},
         {contains(request.action, "uhf") ? "uhf_timeout" : "timeout", request.timeout}});
  });
}

SecretString XMLConfig::BuildGetSecureAction(std::string_view passkey) {
  return writeSecretDocument("passkey", [&](XmlElement& root) { root.setText(passkey); });
}

SecretString XMLConfig::BuildSetSecurityKey(SecurityKeyType type, std::string_view currentPasskey,
                                            std::string_view currentKey, std::string_view newKey) {
  return writeSecretDocument("keys", [&](XmlElement& root) {
    XmlElement& set = root.add("set").addLeaves({{"current_passkey", currentPasskey}});
    for (const KeyElements& names : kKeyElements) {
      if (names.type != type) continue;
      set.addLeaves(
          {{names.current, unlessEmpty(currentKey)}, {names.replacement, unlessEmpty(newKey)}});
    }
  });
}

SecretString XMLConfig::BuildPasskey(PasskeyMode mode, std::string_view currentPasskey,
                                     std::string_view newPasskey) {
  return writeSecretDocument("keys", [&](XmlElement& root) {
    const auto value = [mode](std::string_view passkey, PasskeyMode binaryIn) {
      return mode == binaryIn ? binaryPasskey(passkey) : XmlValue(passkey);
    };
    root.add("set").addLeaves(
        {{"current_passkey", value(currentPasskey, PasskeyMode::CurrentIsBinary)},
         {"new_passkey", value(newPasskey, PasskeyMode::NewIsBinary)}});
  });
}

}  // namespace tavrin
