// The limits of the adjustments that are made at the factory.
#pragma once

#include <cstdint>

#include "state/setting.h"

namespace tavrin {

struct ManufacturingLimits {
  template <class T>
  struct PerColor {
    Limits<T> y, m, c;
  };

  struct TakeupMotor {
    Limits<double> s0, k0, kb, ka, m0, mb, ma;
  };

  PerPanel<Limits<>> power;
  TakeupMotor takeupMotor;
  Limits<std::uint8_t> ribbonSensorOffset;

  Limits<> filmPrintXOffset;
  Limits<> filmPrintYOffset;
  Limits<> filmTransferStartOffset;
  Limits<> cardCenterXOffset;
  Limits<> cardCenterYOffset;
  Limits<> cardTransferStartYOffset;
  Limits<> cardTransferEndYOffset;
  Limits<> cardTransferRollYOffset;
  Limits<> filmEndRollTransferOffset;
  Limits<> filmExtraTransferTakeupMove;
  Limits<> flipperSensorOffset;
  Limits<std::int16_t> platenTempOffset;
  Limits<double> printSpeedAdjust;
  Limits<double> magEncodeSpeedAdjust;
  PerColor<double> colorSpeedAdjust;
  PerColor<std::int32_t> colorXOffset;

  PerRoller<Limits<>> transferTemps;
  Limits<> topTempCal;
  Limits<> botTempCal;
  Limits<> topTempTilt;
  Limits<> botTempTilt;
  Limits<double> inputSingleSpeed;
  Limits<double> outputSingleSpeed;
  Limits<double> inputDoubleSpeed;
  Limits<double> outputDoubleSpeed;
};

}  // namespace tavrin
