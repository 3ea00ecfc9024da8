// Writes SNMP responses by hand, apart from the code under test.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tavrin::ber {

inline std::string element(int tag, const std::string& content) {
  const std::size_t size = content.size();
  return std::string{char(tag), '\x82', char(size >> 8), char(size)} + content;
}

inline std::string number(std::uint32_t value) {
  return element(0x02, {char(value >> 24), char(value >> 16), char(value >> 8), char(value)});
}

inline std::string text(const std::string& value) { return element(0x04, value); }

// For an OID that begins "1.3" and has no arc above 16383.
inline std::string oid(const std::string& dotted) {
  std::string content = {0x2b};
  std::istringstream arcs(dotted.substr(3));
  char dot = 0;
  for (int arc = 0; arcs >> dot >> arc;) {
    if (arc > 127) content += char(0x80 | arc >> 7);
    content += char(arc & 0x7f);
  }
  return element(0x06, content);
}

// Pairs of a dotted OID and an encoded value.
using Bindings = std::vector<std::pair<std::string, std::string>>;

inline std::string response(std::uint32_t requestId, const Bindings& bindings) {
  std::string list;
  for (const auto& [name, value] : bindings) list += element(0x30, oid(name) + value);
  const std::string pdu = number(requestId) + number(0) + number(0) + element(0x30, list);
  return element(0x30, number(0) + text("public") + element(0xa2, pdu));
}

}  // namespace tavrin::ber
