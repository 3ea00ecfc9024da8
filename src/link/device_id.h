// The IEEE 1284 device id, by which a printer says what it is over USB and over SNMP alike:
// "MFG:Maker;CMD:X;MDL:Card Printer 7;SN:A1B2C3;".
#pragma once

#include <string>
#include <string_view>

namespace tavrin {

// What follows the first "<key>:" in the id, up to the next ";" or the end. Letter case counts,
// and a key that doesn't occur has the empty value.
inline std::string extract1284Token(std::string_view deviceId, std::string_view key) {
  const std::string label = std::string(key) + ':';
  const std::size_t start = deviceId.find(label);
  if (start == std::string_view::npos) return {};
  const std::string_view rest = deviceId.substr(start + label.size());
  return std::string(rest.substr(0, rest.find(';')));
}

}  // namespace tavrin
