// The arithmetic of the secure channel.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "simulator/bytes.h"

namespace simulator {

inline constexpr std::size_t kBlockSize = 16;

using Block = std::array<std::uint8_t, kBlockSize>;
using Key = Block;

std::string toHex(ByteView bytes);                // upper case
std::optional<Key> toKey(std::string_view text);  // from exactly 32 hexadecimal digits

// The modulus need be neither prime nor odd.
std::uint64_t power(std::uint64_t base, std::uint64_t exponent, std::uint64_t modulus);

Key md5(std::string_view text);
Bytes hmacSha1(const Key& key, ByteView message);

// A message is an initialisation vector, then AES-128-CBC with PKCS #7 padding.
Bytes encrypt(const Key& key, const Block& vector, ByteView plain);
// Nothing if its length or its padding is wrong.
std::optional<Bytes> decrypt(const Key& key, Bytes message);

}  // namespace simulator
