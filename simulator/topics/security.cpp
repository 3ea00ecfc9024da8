#include "simulator/topics/security.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "simulator/dispatch.h"
#include "simulator/xml.h"

namespace simulator {
namespace {

constexpr std::uint16_t kAes = 1;
constexpr std::size_t kHostMessageSize = 20;
constexpr std::size_t kActionMessageSize = 44;  // after the model

struct KeyRow {
  const char* name;
  std::optional<Key> Security::* key;
};

constexpr KeyRow kKeys[] = {
    {"host_authentication_key", &Security::hostKey},
    {"data_encryption_key", &Security::dataKey},
    {"printer_lock_key", &Security::lockKey},
};

template <class T>
T toNumber(std::string_view text, int base) {
  T value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  require(error == std::errc{} && end == text.data() + text.size(), Refusal::InvalidPayloadContent);
  return value;
}

// "0x" and 16 digits.
std::uint64_t toWord(std::string_view text) {
  require(text.size() == 18 && text.starts_with("0x"), Refusal::InvalidPayloadContent);
  return toNumber<std::uint64_t>(text.substr(2), 16);
}

std::string nonceText(std::uint32_t nonce) { return fmt::format("{:08x}", nonce); }

std::uint32_t serialValue(const State& state) { return state.identity.packedSerial().value_or(0); }

// What every signature covers first.
Bytes messageStart(const State& state, std::uint32_t nonce) {
  Bytes message;
  append(message, asBytes(state.identity.model));
  appendNumber(message, serialValue(state));
  appendNumber(message, nonce);
  return message;
}

// Even a request that is refused uses the nonce up.
std::uint32_t takeNonce(Security& security, NonceKind kind) {
  const std::optional<std::uint32_t> nonce = std::exchange(security.nonces.at(kind), {});
  if (!nonce) throw Refusal{Refusal::AuthenticationFailed};
  return *nonce;
}

Key held(const std::optional<Key>& key) {
  if (!key) throw Refusal{Refusal::InvalidCryptoKey};
  return *key;
}

// A document under the key of the latest exchange, which it uses up.
struct SealedRequest {
  SealedRequest(const Exchange& exchange, const char* rootName)
      : key(held(std::exchange(exchange.state.security.sessionKey, {}))) {
    const ByteView message = exchange.request.payload;
    const std::optional<Bytes> text = decrypt(key, {message.begin(), message.end()});
    // Under a wrong key the padding is right by chance now and then.
    require(text && parseXml(asText(*text), document), Refusal::InvalidCryptoKey);
    root = document.child(rootName);
    require(!root.empty(), Refusal::InvalidPayloadContent);
  }

  Key key;
  pugi::xml_document document;
  pugi::xml_node root;
};

void requirePassKey(const Security& security, std::string_view text) {
  require(security.passKey && text == toHex(*security.passKey), Refusal::InvalidPassKey);
}

// The name follows the start tag at once, and ends with its line.
std::string_view actionName(pugi::xml_node action) {
  const std::string_view text = action.child_value();
  return text.substr(0, text.find('\n'));
}

void requireSignature(State& state, pugi::xml_node action, const Key& key) {
  const pugi::xml_node printer = action.child("printer");
  const std::uint32_t nonce = takeNonce(state.security, kActionNonce);
  require(printer.attribute("nonce").value() == nonceText(nonce), Refusal::AuthenticationFailed);
  require(printer.attribute("model").value() == state.identity.model &&
              printer.attribute("serial").value() == std::to_string(serialValue(state)),
          Refusal::InvalidPrinterData);

  const std::string_view hmac = action.child_value("hmac");
  require(!hmac.empty(), Refusal::HmacMissing);
  Bytes message = messageStart(state, nonce);
  append(message, asBytes(actionName(action)));
  message.resize(state.identity.model.size() + kActionMessageSize);
  require(hmac == toHex(hmacSha1(key, message)), Refusal::InvalidHmac);
}

}  // namespace

void protect(State& state, std::string_view passPhrase) {
  state.security.passKey = md5(passPhrase);
  state.status.passKeyEnabled = true;
  state.status.authenticationEnabled = true;
  state.status.encryptionEnabled = true;
}

void authenticateHost(State& state, std::uint32_t nonce, ByteView hmac) {
  require(!hmac.empty(), Refusal::HmacMissing);
  require(nonce == takeNonce(state.security, kHostNonce), Refusal::AuthenticationFailed);
  Bytes message = messageStart(state, nonce);
  message.resize(kHostMessageSize);
  require(std::ranges::equal(hmac, hmacSha1(held(state.security.hostKey), message)),
          Refusal::InvalidHmac);
}

Bytes decryptJobData(const State& state, std::uint16_t encryption, Bytes message) {
  const std::optional<Key>& key = state.security.dataKey;
  if (encryption == kAes && state.status.encryptionEnabled && key) {
    if (std::optional<Bytes> plain = decrypt(*key, std::move(message))) return std::move(*plain);
  }
  throw Refusal{Refusal::DecryptionError};
}

void exchangeKeys(Exchange& exchange) {
  const pugi::xml_node request = exchange.document;
  require(std::string_view(request.name()) == "diffie_hellman", Refusal::InvalidPayloadContent);
  const std::uint64_t modulus = toWord(request.child_value("modulus"));
  const auto base = toNumber<std::uint64_t>(request.child_value("base"), 16);
  const std::uint64_t hostKey = toWord(request.child_value("host_interim_key"));
  require(base > 1 && base < modulus && hostKey < modulus, Refusal::InvalidPayloadContent);

  Security& security = exchange.state.security;
  const std::uint64_t exponent = security.exponent++;
  Bytes secret;
  appendNumber(secret, power(hostKey, exponent, modulus));
  // The one number that is taken most significant byte first.
  const auto half = std::ranges::reverse_copy(secret, security.sessionKey.emplace().begin()).out;
  std::ranges::copy(kSessionKeySuffix, half);

  const Report report("diffie_hellman");
  report.add("printer_interim_key", fmt::format("{:#x}", power(base, exponent, modulus)));
  exchange.reply.data = report.text();
}

void issueNonce(Exchange& exchange) {
  Security& security = exchange.state.security;
  const std::uint32_t nonce = security.nextNonce++;
  security.nonces.at(exchange.request.subCommand) = nonce;
  const Report report("nonce");
  report.node().text() = ("0x" + nonceText(nonce)).c_str();
  exchange.reply.data = report.text();
}

void reportKeys(Exchange& exchange) {
  const Security& security = exchange.state.security;
  const SealedRequest request(exchange, "passkey");
  requirePassKey(security, request.root.child_value());

  const Report report("keys");
  for (const auto& [name, member] : kKeys) {
    if (const std::optional<Key>& key = security.*member) report.add(name, toHex(*key));
  }
  const Block vector = md5(std::to_string(security.exponent));
  exchange.reply.data = asText(encrypt(request.key, vector, asBytes(report.text())));
}

void changeKeys(Exchange& exchange) {
  Security& security = exchange.state.security;
  const SealedRequest request(exchange, "keys");
  const pugi::xml_node change = request.root.child("set");
  requirePassKey(security, change.child_value("current_passkey"));

  for (const auto& [name, member] : kKeys) {
    const auto given = [&](const std::string& prefix) {
      return toKey(change.child_value((prefix + name).c_str()));
    };
    if (!given("new_")) continue;
    std::optional<Key>& key = security.*member;
    require(!key || key == given("current_"), Refusal::InvalidCryptoKey);
    key = given("new_");
    return;
  }
  throw Refusal{Refusal::InvalidPayloadContent};
}

void performSignedAction(Exchange& exchange) {
  State& state = exchange.state;
  Security& security = state.security;
  const SealedRequest request(exchange, "action");
  const std::string_view name = actionName(request.root);

  if (name == "unlock_eeprom") {
    requireSignature(state, request.root, kActionKey);
    security.memoryUnlocked = true;
    return;
  }
  require(name == "lock_printer" || name == "unlock_printer", Refusal::UnsupportedAction);
  requireSignature(state, request.root, held(security.lockKey));
  if (name == "unlock_printer") {
    security.unlockTimeout = toNumber<std::int32_t>(request.root.child_value("timeout"), 10);
  }
  state.status.locked = name == "lock_printer";
}

void reportSecureMemory(Exchange& exchange) {
  exchange.reply.data = exchange.state.security.memory;
}

void writeSecureMemory(Exchange& exchange) {
  Security& security = exchange.state.security;
  require(std::exchange(security.memoryUnlocked, false), Refusal::AuthenticationFailed);
  const std::string_view text = asText(exchange.request.payload);
  pugi::xml_document document;
  require(parseXml(text, document), Refusal::XmlParseError);
  security.memory = text;
}

}  // namespace simulator
