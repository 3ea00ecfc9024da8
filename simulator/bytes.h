// Runs of bytes, and the little-endian numbers in them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace simulator {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// The view borrows the text's memory and must not outlive it.
inline ByteView asBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::string_view asText(ByteView bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The bytes must not lie in `to` itself, since growing it can move them.
inline void append(Bytes& to, ByteView bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); }

// Cuts up to `count` bytes off the front.
inline ByteView take(ByteView& bytes, std::size_t count) {
  const ByteView front = bytes.first(count < bytes.size() ? count : bytes.size());
  bytes = bytes.subspan(front.size());
  return front;
}

// Goes from the highest byte down, so 34 12 gives 0x12 and then 0x1234. Nothing checks the length:
// the caller must have sizeof(T) bytes from the offset on.
template <class T>
T readNumber(ByteView bytes, std::size_t offset = 0) {
  T value = 0;
  for (std::size_t i = sizeof(T); i-- > 0;) value = static_cast<T>(value << 8 | bytes[offset + i]);
  return value;
}

template <class T>
void appendNumber(Bytes& to, T value) {
  // Lowest byte first: a 16-bit 0x1234 becomes 34 12. The width comes from T, hence the explicit
  // types at the calls.
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    to.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
}

}  // namespace simulator
