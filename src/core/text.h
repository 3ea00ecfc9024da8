// Narrow text, handled the same way whatever locale the caller's program has chosen.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tavrin {

inline bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// These touch the ASCII letters only.
std::string toLower(std::string_view text);
std::string toUpper(std::string_view text);
bool equalsIgnoringCase(std::string_view a, std::string_view b);

// The decimal number at the start of the text, after any white space and a sign. What follows it
// is ignored, no number reads as 0, and one that doesn't fit reads as the nearest that does.
std::int32_t toInt(std::string_view text);
std::int64_t toInt64(std::string_view text);

// Likewise with a fraction and an exponent; a number that doesn't fit reads as 0.
double toDouble(std::string_view text);

inline std::span<const std::uint8_t> asBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::string_view asText(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace tavrin
