#include <algorithm>
#include <array>

#include "state/hex.h"
#include "state/xml_parser.h"
#include "state/xml_reader.h"

namespace tavrin::XMLParser {
namespace {

using namespace xml;

// The first two characters are taken to be "0x".
std::string_view digitsOf(Element element) {
  const std::string_view text = element.text();
  return text.substr(std::min<std::size_t>(2, text.size()));
}

SecretString readKey(std::string_view reply, std::string_view path, Error& error) {
  SecretString key;
  read(reply, error, [&](Element document) { readIfPresent(document, path, key); },
       {.ignoreMalformed = true});
  return key;
}

std::uint64_t toInterimKey(std::string_view digits) {
  std::array<std::uint8_t, sizeof(std::uint64_t)> bytes{};
  constexpr std::size_t kDigits = 2 * bytes.size();
  if (digits.size() > kDigits) throw Error(kComponent, ErrorId::Encryption);
  hexToBytes(std::string(kDigits - digits.size(), '0').append(digits), bytes);

  std::uint64_t key = 0;
  for (const std::uint8_t byte : bytes) key = key << 8 | byte;
  // Either would make the session key known to anyone who reads the exchange.
  if (key <= 1) throw Error(kComponent, ErrorId::Encryption);
  return key;
}

}  // namespace

std::string parseNonce(std::string_view reply, Error& error) {
  return readAt<std::string>(reply, "/nonce", error,
                             [](Element element, auto& nonce) { nonce = digitsOf(element); });
}

SecretString parseHostAuthenticationKey(std::string_view reply, Error& error) {
  return readKey(reply, "/keys/host_authentication_key", error);
}

SecretString parseDataEncryptionKey(std::string_view reply, Error& error) {
  return readKey(reply, "/keys/data_encryption_key", error);
}

SecretString parsePrinterLockKey(std::string_view reply, Error& error) {
  return readKey(reply, "/keys/printer_lock_key", error);
}

std::uint64_t parsePrinterInterimKey(std::string_view reply, Error& error) {
  return readAt<std::uint64_t>(
      reply, "/diffie_hellman/printer_interim_key", error,
      [](Element element, auto& key) { key = toInterimKey(digitsOf(element)); });
}

}  // namespace tavrin::XMLParser
