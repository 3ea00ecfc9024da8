// One graphics layer of the job that is being built.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "documents/enums.h"

namespace tavrin {

inline constexpr std::size_t kMaxGraphicsLayers = 260;

struct GraphicsLayerData {
  std::uint32_t ref = 0;  // the number by which the job document names the image
  Side side = Side::Front;
  PrintType printType = PrintType::Color;
  std::int32_t xOffset = 0;
  std::int32_t yOffset = 0;
  std::int32_t imgOpacity = 0;
  std::int32_t fillColor = 0;
  std::uint16_t panelParams = 0;  // the direction in bit 15, the count in 13-14, the offset below
  bool overprint = false;
  GraphicType graphicType = GraphicType::BMP;
  std::vector<std::uint8_t> imageData;  // sent as it is; empty for GraphicType::NA
};

}  // namespace tavrin
