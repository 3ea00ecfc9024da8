// The names of the symbologies that the printer's barcode reader reports by number.
#pragma once

#include <cstdint>
#include <string_view>

namespace tavrin {

// "unknown" for a code that has no name.
std::string_view getBarcodeType(std::int32_t code);

}  // namespace tavrin
