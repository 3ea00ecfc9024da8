// The ribbon, film and laminates that are loaded.
#pragma once

#include <string>

#include "simulator/topics/identity.h"

namespace simulator {

struct Roll {
  int type = 0;  // 0 when none is loaded
  std::string partNumber;
  std::string description;  // a KV printer reports its ribbon's letter by letter, as panels
  int initialSize = 0;
  int remaining = 0;
};

// The laminates are reported only by a printer that has a laminator.
struct Media {
  Roll ribbon;
  Roll film;
  Roll topLaminate;
  Roll bottomLaminate;

  void useForOneCard();
};

Media mediaOf(Family family);

void reportMedia(Exchange& exchange);

}  // namespace simulator
