// The printer's SNMP agent: version 1, GET only, the Printer Port Monitor MIB.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <variant>

#include "simulator/protocol.h"

namespace simulator {

using SnmpValue = std::variant<std::string, std::uint32_t>;

struct Agent {
  bool answers = true;
  bool answersDiscovery = true;
  std::uint16_t rawPort = 9100;
  std::string uri;  // what the paths of its HTTP resources begin with; empty stands for "/"
  // Values by dotted OID, beside or in place of the usual ones.
  std::map<std::string, SnmpValue> objects;
};

struct SnmpAnswer {
  Bytes bytes;  // none for a request that the agent ignores
  std::chrono::milliseconds delay{0};
};

enum class Addressed { Directly, ByMulticast };

SnmpAnswer answerSnmp(State& state, ByteView datagram, std::uint16_t port, Addressed addressed);

}  // namespace simulator
