// What a transport reports to the stream above it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/error.h"

namespace tavrin {

enum class ConnectionState { Disconnected, Connected };

// How a read or a write ended. Only the count says whether it succeeded: a peer that closes the
// connection early leaves a short count and no error.
struct Transfer {
  std::size_t count = 0;
  std::int32_t error = ErrorId::None;
};

// The questions of an SNMP query, and then their answers.
struct OidValue {
  std::string oid;  // in dotted decimal
  std::string value;
};
using OidTable = std::vector<OidValue>;

}  // namespace tavrin
