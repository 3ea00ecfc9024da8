// One host at a time may reserve the printer. As no job carries a token, it is up to the others
// to keep away.
#pragma once

#include <vector>

#include "simulator/protocol.h"

namespace simulator {

struct Reservation {
  std::uint32_t holder = 0;  // the token, or 0
  std::vector<std::uint32_t> waiting;
  std::uint32_t nextToken = 1001;
};

void reserve(Exchange& exchange);

}  // namespace simulator
