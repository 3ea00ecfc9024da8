#include "state/hex.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace tavrin {

std::int32_t hexToInt(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(" \t\n\v\f\r"), text.size()));
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  if (text.starts_with("0x") || text.starts_with("0X")) text.remove_prefix(2);

  std::uint32_t magnitude = 0;
  if (std::from_chars(text.data(), text.data() + text.size(), magnitude, 16).ec ==
      std::errc::result_out_of_range) {
    magnitude = std::numeric_limits<std::uint32_t>::max();
  }
  using Limits = std::numeric_limits<std::int32_t>;
  const std::int64_t value = negative ? -std::int64_t{magnitude} : magnitude;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, Limits::min(), Limits::max()));
}

std::string_view afterHexMarker(std::string_view text) {
  const std::size_t marker = text.find("0x");
  return marker == std::string_view::npos ? text : text.substr(marker + 2);
}

void hexToBytes(std::string_view text, std::span<std::uint8_t> bytes) {
  for (std::size_t i = 0; i < bytes.size() && 2 * i < text.size(); ++i) {
    bytes[i] = static_cast<std::uint8_t>(hexToInt(text.substr(2 * i, 2)));
  }
}

}  // namespace tavrin
