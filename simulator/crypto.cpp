/*
 * Provides hashes, AES-CBC messages, modular powers and hexadecimal keys, with Crypto++ doing the
 * hashing and the ciphers. encrypt() and decrypt() share one layout, the vector in the first block
 * and the ciphertext behind it, which runCipher() converts in place in either direction. Keys and
 * messages of the wrong form give an empty optional.
 */
#include "simulator/crypto.h"

#include <cryptopp/aes.h>
#include <cryptopp/hmac.h>
#include <cryptopp/md5.h>
#include <cryptopp/modes.h>
#include <cryptopp/sha.h>
#include <fmt/core.h>

#include <algorithm>
#include <charconv>

namespace simulator {
namespace {

using Cbc = CryptoPP::CBC_Mode<CryptoPP::AES>;

template <class Cipher>
void runCipher(const Key& key, Bytes& message) {
  // The first block is the vector and stays as it is. What follows must be whole blocks, which
  // both callers see to.
  std::uint8_t* blocks = message.data() + kBlockSize;
  Cipher(key.data(), key.size(), message.data())
      .ProcessData(blocks, blocks, message.size() - kBlockSize);
}

}  // namespace

std::string toHex(ByteView bytes) {
  std::string text;
  for (const std::uint8_t byte : bytes) text += fmt::format("{:02X}", byte);
  return text;
}

std::optional<Key> toKey(std::string_view text) {
  Key key{};
  if (text.size() != 2 * key.size()) return {};
  const char* pair = text.data();
  for (std::uint8_t& byte : key) {
    // Parsing stops at the first character that is no digit, so a pair such as 4G ends one short
    // and is refused.
    if (std::from_chars(pair, pair + 2, byte, 16).ptr != pair + 2) return {};
    pair += 2;
  }
  return key;
}

std::uint64_t power(std::uint64_t base, std::uint64_t exponent, std::uint64_t modulus) {
  // The product of two 64-bit numbers needs up to 128 bits before it is reduced.
  const auto times = [modulus](__uint128_t left, std::uint64_t right) {
    return static_cast<std::uint64_t>(left * right % modulus);
  };
  // Gives 0 for a modulus of 1, even when the exponent is 0. The modulus must not be 0.
  std::uint64_t result = 1 % modulus;
  // Squares the base once per bit of the exponent: for 5, binary 101, the first and fourth powers
  // are multiplied in.
  for (; exponent != 0; exponent >>= 1) {
    if ((exponent & 1) != 0) result = times(result, base);
    base = times(base, base);
  }
  return result;
}

Key md5(std::string_view text) {
  Key digest{};
  CryptoPP::Weak::MD5().CalculateDigest(digest.data(), asBytes(text).data(), text.size());
  return digest;
}

Bytes hmacSha1(const Key& key, ByteView message) {
  Bytes digest(CryptoPP::SHA1::DIGESTSIZE);
  CryptoPP::HMAC<CryptoPP::SHA1>(key.data(), key.size())
      .CalculateDigest(digest.data(), message.data(), message.size());
  return digest;
}

Bytes encrypt(const Key& key, const Block& vector, ByteView plain) {
  Bytes message(vector.begin(), vector.end());
  append(message, plain);
  // From 1 to 16, never 0: 20 bytes get 12 more, and 16 bytes get a whole extra block, so
  // decrypt() always finds a padding to remove.
  const std::size_t padding = kBlockSize - plain.size() % kBlockSize;
  message.resize(message.size() + padding, static_cast<std::uint8_t>(padding));
  runCipher<Cbc::Encryption>(key, message);
  return message;
}

std::optional<Bytes> decrypt(const Key& key, Bytes message) {
  // Even an empty text takes two blocks, the vector and one of padding.
  if (message.size() < 2 * kBlockSize || message.size() % kBlockSize != 0) return {};
  runCipher<Cbc::Decryption>(key, message);
  const std::uint8_t padding = message.back();
  if (padding == 0 || padding > kBlockSize) return {};
  if (std::ranges::count(ByteView(message).last(padding), padding) != padding) return {};
  message.resize(message.size() - padding);
  message.erase(message.begin(), message.begin() + kBlockSize);
  return message;
}

}  // namespace simulator
