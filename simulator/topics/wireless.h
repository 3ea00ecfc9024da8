// The radio, of a printer whose capabilities have one. Its settings are the configuration's
// "wireless".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "simulator/protocol.h"

namespace simulator {

struct Radio {
  std::vector<std::string> networksInReach = {"Badges", "Visitors"};

  // A scan takes no time. It has its result once a host has asked for that so often in vain.
  int requestsPerScan = 1;
  std::optional<int> requestsSinceScan;  // none before the first scan
};

void reportWirelessStatus(Exchange& exchange);
void reportRadioStatus(Exchange& exchange);
void startScan(Exchange& exchange);
void reportAccessPoints(Exchange& exchange);

}  // namespace simulator
