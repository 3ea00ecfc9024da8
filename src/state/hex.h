// Hexadecimal text, read as leniently as decimal text is (see core/text.h).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tavrin {

// The number at the start of the text, after any white space, a sign and "0x". No number reads as
// 0, and one that doesn't fit reads as the nearest that does.
std::int32_t hexToInt(std::string_view text);

// What follows the first "0x", or the whole text if it has none.
std::string_view afterHexMarker(std::string_view text);

// Each pair of characters gives a byte, and so does a single one at the end. Text for which there
// is no room is dropped; bytes for which there is no text stay as they are.
void hexToBytes(std::string_view text, std::span<std::uint8_t> bytes);

}  // namespace tavrin
