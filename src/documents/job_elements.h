// The records that a job document is written from.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "documents/enums.h"

namespace tavrin {

inline constexpr std::int16_t kPreheatNotSet = 32767;
inline constexpr std::int32_t kNoFill = -1;

struct JobSettingsElement {
  FeederSource feederSource = FeederSource::CardFeeder;
  std::int32_t cardType = 0;
  std::int32_t copies = 1;
  DataSource dataSource = DataSource::NoData;
  std::int32_t cardThickness = 0;
  bool deleteAfter = false;
  DestinationType destination = DestinationType::Eject;
  bool enableOCPReprint = false;
  PrintOptimizationMode printOptimizationMode = PrintOptimizationMode::Speed;
};

struct SideSettingsElement {
  Orientation orientation = Orientation::Landscape;
  Rotation rotation = Rotation::Rotate0;
  SharpnessLevel sharpness = SharpnessLevel::Normal;
  std::string kMode;
};

// One ribbon panel of a side. Fields that don't apply to its type are not written.
struct PrintElement {
  PrintType type = PrintType::Color;
  std::int32_t fillColor = kNoFill;  // 0xRRGGBB
  std::uint16_t placement = 0;       // the packed panel parameters
  bool overprint = false;
  bool obscure = false;  // K panel overwrite
  std::string convType;
  std::int16_t colorPreheat = kPreheatNotSet;
  std::int16_t kPreheat = kPreheatNotSet;
};

// One graphics layer. The image itself travels in the job data, under imageId.
struct GraphicsElement {
  PrintType panelType = PrintType::Color;
  GraphicType graphicType = GraphicType::BMP;
  std::int32_t imageId = 0;
  std::int32_t opacity = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
};

struct SmartCardElement {
  SmartCardType type = SmartCardType::None;
  bool program = false;
};

// How one track is laid down. An empty sentinel stands for the track's standard one.
struct MagTrackSettings {
  MagDataFormat dataFormat = MagDataFormat::Ascii;
  std::int32_t density = 0;
  std::int32_t bitsPerChar = 0;
  MagDataCharParity parity = MagDataCharParity::Odd;
  MagDataFormat sentinelFormat = MagDataFormat::Ascii;
  std::string startSentinel;
  std::string endSentinel;
  MagEncodingType encodingType = MagEncodingType::NotSet;  // counts within a custom format only
};

struct MagElement {
  Side encodeSide = Side::Back;
  MagEncodingType format = MagEncodingType::ISO;
  MagCoercivity coercivity = MagCoercivity::HighCo;
  bool verify = true;
  bool magOnlySide = false;  // the encode side is in the job only for its stripe
  std::array<MagTrackSettings, 3> tracks;
  std::array<std::string, 3> trackData;  // as it goes on the card, not escaped
};

}  // namespace tavrin
