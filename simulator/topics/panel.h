// The operator panel: seven lines of text and three buttons.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "simulator/protocol.h"

namespace simulator {

struct Panel {
  std::map<int, std::string> lines;  // the host's message, from line 0; its bytes as they came
  bool locked = false;
  std::vector<int> buttonsPressed;
};

void operatePanel(Exchange& exchange);
void reportPanel(Exchange& exchange);

}  // namespace simulator
