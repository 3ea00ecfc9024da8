// The names that callers give printers: a serial number, or "[label, ]address[:port]". An IPv6
// address is followed by a port only in brackets or after its zone: "[2001:db8::1]:9200",
// "fe80::1%4:9200".
#pragma once

#include <string>
#include <string_view>

namespace tavrin {

struct DeviceName {
  // Resolves what looks like an address, so it can take as long as a name lookup does.
  explicit DeviceName(std::string_view text);

  std::string whole;
  std::string host;           // without label and port; empty if a label is all there is
  std::string port = "9100";  // also when the name gives none, as the printer's key has it
  bool hasPort = false;
  bool isNetwork = false;
};

}  // namespace tavrin
