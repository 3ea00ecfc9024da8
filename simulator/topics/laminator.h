// The laminator, of a printer whose capabilities have one. Its laminates are in media.h, and the
// offsets that it works with are the configuration's "lamination".
#pragma once

#include <string>

#include "simulator/topics/configuration.h"

namespace simulator {

class Element;

// A calibration takes no time. It moves on a step whenever a host reads the general status.
enum class Calibration { Off, Requested, Feeding, Measuring };

struct Laminator {
  // Whether the printer is in its diagnostic mode, after one more step.
  bool advanceCalibration();

  Configuration saved;  // of which only the offsets count

  std::uint32_t packedSerial = 5 << 25 | 12 << 19 | 40 << 13 | 321;  // Q8B124000321
  std::string firmwareVersion = "V3.01.02";
  std::string mediaBoardFirmwareVersion = "V2.00.05";

  int cardsLaminated = 1200;
  int cardsProcessed = 1350;
  bool doorOpen = false;

  Calibration calibration = Calibration::Off;
  Calibration stallsAt = Calibration::Off;  // a step that it never gets past
};

// The laminator's share of the printer's reports: nothing, if there is none.
void addLaminatorIdentity(const Element& report, const State& state);
void addLaminatorCounts(const Element& report, const State& state);
void addLaminatorSensors(const Element& report, const State& state);

void reportLaminatorUpTimes(Exchange& exchange);
void controlLaminator(Exchange& exchange);

}  // namespace simulator
