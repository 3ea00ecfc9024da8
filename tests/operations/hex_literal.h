// Known answers are written in hexadecimal.
#pragma once

#include <string>
#include <string_view>

#include "core/secret.h"
#include "core/text.h"

namespace tavrin {

inline std::string fromHex(std::string_view digits) {
  std::string bytes;
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    bytes += static_cast<char>(std::stoi(std::string(digits.substr(i, 2)), nullptr, 16));
  }
  return bytes;
}

inline Key keyFromHex(std::string_view digits) { return Key(asBytes(fromHex(digits))); }

}  // namespace tavrin
