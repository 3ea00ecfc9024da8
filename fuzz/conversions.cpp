// The conversions of a printer's texts: numbers, hexadecimal digits and serial numbers.
#include <algorithm>
#include <array>
#include <cmath>

#include "core/text.h"
#include "state/barcode_type.h"
#include "state/hex.h"
#include "state/serial_number.h"
#include "target.h"

void tavrin::fuzz(std::string_view input) {
  // The narrow conversion must saturate: where toInt64 gives 3000000000, toInt has to give
  // 2147483647.
  require(toInt(input) == std::clamp<std::int64_t>(toInt64(input), INT32_MIN, INT32_MAX));
  require(std::isfinite(toDouble(input)));
  require(!getBarcodeType(hexToInt(afterHexMarker(input))).empty());

  std::array<std::uint8_t, 16> bytes{};
  hexToBytes(input, bytes);

  serialPrefixToCode(input);
  decodeSerialNumber(input);
  const std::string packed = serialNumberToValue(input);
  // Exactly one of the two holds: a text without a known prefix packs to nothing.
  require(packed.empty() != containsSerialPrefix(input));
  // Packing what was unpacked must give the same value, also for an empty one.
  require(serialNumberToValue(decodeSerialNumber(packed)) == packed);
}
