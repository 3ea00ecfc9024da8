// What the printer has received, for tests to read. Jobs are in topics/jobs.h.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "simulator/protocol.h"

namespace simulator {

// One packet. A status request over HTTP is noted as the GetStatus that it stands for.
struct Command : Header {
  Bytes payload;
  Transport transport{};
  int connection = 0;       // the number of its Traffic
  std::uint16_t error = 0;  // what the printer answered
  std::chrono::steady_clock::time_point arrival;

  std::string text() const { return std::string(asText(payload)); }
};

// Every byte of one connection.
struct Traffic {
  int number = 0;  // counted from 1
  Transport transport{};
  Bytes received;
  Bytes sent;
  bool closed = false;
};

struct SnmpRequest {
  std::uint16_t port = 0;
  bool multicast = false;
  std::vector<std::string> oids;
};

struct Record {
  // Switched off, the lists stay empty and jobs keep neither document nor images.
  bool enabled = true;
  std::vector<Command> commands;
  std::vector<Traffic> connections;
  std::vector<SnmpRequest> snmpRequests;

  // These are counted in any case.
  int exchanges = 0;  // commands and SNMP requests: everything that a fault can strike
  int connectionsMade = 0;
  int connectionsOpen = 0;
};

}  // namespace simulator
