// A notation for literal bytes.
#pragma once

#include <string>
#include <string_view>

namespace tavrin {

// The bytes of a text in which {...} holds hexadecimal digits and blanks: "TQX1{a8 02}".
inline std::string wire(std::string_view text) {
  std::string bytes;
  bool isHex = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{' || text[i] == '}') {
      isHex = text[i] == '{';
    } else if (!isHex) {
      bytes += text[i];
    } else if (text[i] != ' ') {
      bytes += static_cast<char>(std::stoi(std::string(text.substr(i++, 2)), nullptr, 16));
    }
  }
  return bytes;
}

}  // namespace tavrin
