#include "state/barcode_type.h"

namespace tavrin {
namespace {

struct Symbology {
  std::int32_t code;
  std::string_view name;
};

constexpr Symbology kSymbologies[] = {
    {1, "Code 39"},
    {2, "Codabar"},
    {3, "Code 128"},
    {4, "D25"},
    {5, "IATA"},
    {6, "ITF"},
    {7, "Code 93"},
    {8, "UPCA"},
    {9, "UPCE 3"},
    {10, "EAN-8"},
    {11, "EAN-13"},
    {12, "Code 11"},
    {14, "MSI"},
    {15, "EAN-128"},
    {16, "UPCE1"},
    {17, "PDF-417"},
    {19, "Code 39 Full ASCII"},
    {21, "Trioptic"},
    {22, "Bookland"},
    {23, "Coupon Code"},
    {25, "ISBT-128"},
    {26, "Micro PDF"},
    {27, "Data Matrix"},
    {28, "QR Code"},
    {30, "Postnet (US)"},
    {31, "Planet (US)"},
    {32, "Code 32"},
    {33, "ISBT-128 Concat."},
    {34, "Postal (Japan)"},
    {35, "Postal (Australia)"},
    {36, "Postal (Dutch)"},
    {37, "Maxicode"},
    {38, "Postbar (CA)"},
    {39, "Postal (UK)"},
    {40, "Macro PDF-417"},
    {48, "RSS-14"},
    {49, "RSS Limited"},
    {50, "RSS Expanded"},
    {51, "Parameter (FNC3)"},
    {55, "Scanlet Webcode"},
    {56, "Cue CAT Code"},
    {72, "UPCA + 2"},
    {73, "UPCE + 2"},
    {74, "EAN-8 + 2"},
    {75, "EAN-13 + 2"},
    {80, "UPCE1 + 2"},
    {81, "Composite(CC-A + EAN-128)"},
    {82, "Composite(CC-A + EAN-13)"},
    {83, "Composite(CC-A + EAN-8)"},
    {84, "Composite(CC-A + RSS Expanded)"},
    {85, "Composite(CC-A + RSS Limited)"},
    {86, "Composite(CC-A + RSS-14)"},
    {87, "Composite(CC-A + UPC-A)"},
    {88, "Composite(CC-A + UPC-E)"},
    {89, "Composite(CC-C + EAN-128)"},
    {90, "TLC-39"},
    {97, "Composite(CC-B + EAN-128)"},
    {98, "Composite(CC-B + EAN-13)"},
    {99, "Composite(CC-B + EAN-8)"},
    {100, "Composite(CC-B + RSS Expanded)"},
    {101, "Composite(CC-B + RSS Limited)"},
    {102, "Composite(CC-B + RSS-14)"},
    {103, "Composite(CC-B + UPC-A)"},
    {104, "Composite(CC-B + UPC-E)"},
    {136, "UPCA + 5"},
    {137, "UPCE + 5"},
    {138, "EAN-8 + 5"},
    {139, "EAN-13 + 5"},
    {144, "UPCE1 + 5"},
    {153, "Multipacket Format"},
    {154, "Macro Micro PDF"},
};

}  // namespace

std::string_view getBarcodeType(std::int32_t code) {
  for (const Symbology& symbology : kSymbologies) {
    if (symbology.code == code) return symbology.name;
  }
  return "unknown";
}

}  // namespace tavrin
