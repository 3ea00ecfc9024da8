// The settings and limits that each family leaves the factory with.
#pragma once

#include "simulator/topics/configuration.h"

namespace simulator {

void loadFactorySettings(Family family, Configuration& configuration);

}  // namespace simulator
