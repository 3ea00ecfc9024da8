// Mechanical and maintenance actions, each named by the element in a device-control document.
#pragma once

#include <string>
#include <vector>

#include "simulator/protocol.h"

namespace simulator {

struct Mechanism {
  std::vector<std::string> cardMoves;  // such as "engine_to_flipper_eject"
};

void controlDevice(Exchange& exchange);

}  // namespace simulator
