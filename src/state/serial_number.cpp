#include "state/serial_number.h"

#include <fmt/core.h>

#include "core/text.h"
#include "state/hex.h"

namespace tavrin {
namespace {

constexpr int kPrefixShift = 25;
constexpr int kFirstShift = 19;
constexpr int kSecondShift = 13;
constexpr std::uint32_t kFieldMask = 0x3F;
constexpr std::uint32_t kSequenceMask = 0x1FFF;

// Which code a text stands for that holds several prefixes: the earliest here.
constexpr std::array<std::uint8_t, kSerialPrefixes.size()> kCodePrecedence = {12, 11, 10, 7, 8, 9,
                                                                              1,  2,  3,  4, 5, 6};

std::uint8_t findPrefixCode(std::string_view text) {
  for (const std::uint8_t code : kCodePrecedence) {
    if (contains(text, kSerialPrefixes[code - 1])) return code;
  }
  return 0;
}

std::int32_t numberAt(std::string_view text, std::size_t start, std::size_t length) {
  return start < text.size() ? toInt(text.substr(start, length)) : 0;
}

}  // namespace

bool containsSerialPrefix(std::string_view text) { return findPrefixCode(text) != 0; }

std::string serialNumberToValue(std::string_view serialNumber) {
  const std::uint8_t code = findPrefixCode(serialNumber);
  if (code == 0) return {};
  return std::to_string(packSerialNumber(code,
                                         static_cast<std::uint8_t>(numberAt(serialNumber, 3, 2)),
                                         static_cast<std::uint8_t>(numberAt(serialNumber, 5, 2)),
                                         static_cast<std::int16_t>(numberAt(serialNumber, 8, 4))));
}

std::string decodeSerialNumber(std::string_view value) {
  const auto packed =
      static_cast<std::uint32_t>(value.starts_with("0x") ? hexToInt(value) : toInt(value));
  const std::uint32_t code = packed >> kPrefixShift;
  if (code < 1 || code > kSerialPrefixes.size()) return std::string(value);
  return fmt::format("{}{:02}{:02}0{:04}", kSerialPrefixes[code - 1],
                     (packed >> kFirstShift) & kFieldMask, (packed >> kSecondShift) & kFieldMask,
                     packed & kSequenceMask);
}

std::uint32_t packSerialNumber(std::uint8_t prefixCode, std::uint8_t first, std::uint8_t second,
                               std::int16_t sequence) {
  return std::uint32_t{prefixCode} << kPrefixShift | (first & kFieldMask) << kFirstShift |
         (second & kFieldMask) << kSecondShift |
         (static_cast<std::uint32_t>(sequence) & kSequenceMask);
}

std::uint8_t serialPrefixToCode(std::string_view prefix) {
  for (std::uint8_t code = 1; code <= 10; ++code) {
    if (prefix == kSerialPrefixes[code - 1]) return code;
  }
  return 0;
}

}  // namespace tavrin
