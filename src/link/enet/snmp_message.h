// The two SNMP messages that the library uses: the version 1 GET and its response.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavrin {

struct SnmpBinding {
  std::string oid;    // in dotted decimal
  std::string value;  // as text; empty for a type that has no text form

  bool operator==(const SnmpBinding&) const = default;
};

struct SnmpResponse {
  std::uint32_t requestId = 0;
  std::uint32_t errorStatus = 0;
  std::vector<SnmpBinding> bindings;
};

// A GET for the community "public". Nothing when one of the texts is not an OID.
std::optional<std::vector<std::uint8_t>> encodeSnmpGet(std::uint32_t requestId,
                                                       std::span<const std::string> oids);

// Nothing when the datagram is not a whole, well-formed response.
std::optional<SnmpResponse> decodeSnmpResponse(std::span<const std::uint8_t> datagram);

}  // namespace tavrin
