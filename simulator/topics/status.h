// How the printer is doing: the general status, and what every reply's header says.
#pragma once

#include <string>

#include "simulator/protocol.h"

namespace simulator {

struct Status {
  std::uint16_t alarm = 0;
  std::uint16_t error = 0;
  std::uint16_t warning = 0;
  std::string laminatorState = "idle";  // reported only by a printer that has one
  bool locked = false;

  bool passKeyEnabled = false;
  bool encryptionEnabled = false;
  bool authenticationEnabled = false;
  bool wantsClockSet = false;
  std::uint8_t statusByte = 0;
};

// Fills in the part of a reply that is the same whatever was asked.
void stampReply(const State& state, Reply& reply);

void reportGeneralStatus(Exchange& exchange);

}  // namespace simulator
