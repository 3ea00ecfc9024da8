// A printer's serial number in its two forms: the twelve characters on its label, and the packed
// 32-bit value that it reports and authenticates with.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavrin {

// The model prefixes. A prefix's code is its place here, counted from 1. They must match the
// printers'.
inline constexpr std::array<std::string_view, 12> kSerialPrefixes = {
    "Q7A", "Q7B", "Q7C", "Q8A", "Q8B", "Q8C", "Q9A", "Q9B", "Q9C", "K1C", "K3C", "R1C"};

// Whether one of the prefixes stands anywhere in the text.
bool containsSerialPrefix(std::string_view text);

// The packed value as decimal text; empty if the serial number holds no known prefix.
std::string serialNumberToValue(std::string_view serialNumber);

// The label's form of a packed value, which is decimal or starts with "0x". Any other text, such
// as a serial number that is in that form already, comes back unchanged.
std::string decodeSerialNumber(std::string_view value);

// Keeps 6 bits of each field and 13 of the sequence number.
std::uint32_t packSerialNumber(std::uint8_t prefixCode, std::uint8_t first, std::uint8_t second,
                               std::int16_t sequence);

// The code of one of the first ten prefixes, given alone; 0 for any other text.
std::uint8_t serialPrefixToCode(std::string_view prefix);

}  // namespace tavrin
