// The two colour calibration tables. Their names, and which is in use, are the configuration's
// "cal_luts".
#pragma once

#include <array>
#include <string>

#include "simulator/protocol.h"

namespace simulator {

// Each is a document, whose root says with its "type" which of the two it is.
struct ColorTables {
  // The first, unless the document says otherwise.
  void install(const std::string& document);

  std::array<std::string, 2> defaults = {R"(<cal_lut type="1">0 128 255</cal_lut>)",
                                         R"(<cal_lut type="2">0 110 255</cal_lut>)"};
  std::array<std::string, 2> installed = defaults;
};

void reportColorTables(Exchange& exchange);

}  // namespace simulator
