// Portable twins of the type library's enumerations, with the same numbers. A caller can pass any
// 32-bit value for one, and most are stored and read back unchecked: expect values not listed.
#pragma once

#include <cstdint>

namespace tavrin {

enum class Side : std::int32_t { Front = 0, Back = 1 };

enum class Orientation : std::int32_t { Portrait = 0, Landscape = 1 };

enum class Rotation : std::int32_t { Rotate0 = 0, Rotate180 = 1 };

enum class SharpnessLevel : std::int32_t { Off = 0, Normal = 1, High = 2, Low = 3 };

enum class PrintType : std::int32_t {
  Color = 0,
  MonoUV = 1,
  MonoK = 2,
  Overlay = 3,
  GrayUV = 4,
  GrayDye = 5,
  MonoKNoPanels = 6,
  Inhibit = 7,
  Helper = 8,
  WhiteResin = 9,
  MonoG = 10,
  GrayG = 11,
};

enum class GraphicType : std::int32_t {
  BMP = 0,
  RedPlane = 2,
  GreenPlane = 3,
  BluePlane = 4,
  GrayPlane = 5,
  MonoPlane = 6,
  NA = 7,  // the panel is laid down without an image
};

enum class PanelDirection : std::int32_t { AdvancePanel = 0, ReversePanel = 1 };

enum class PanelCount : std::int32_t { OnePanel = 1, TwoPanels = 2 };

enum class KPanelOptimization : std::int32_t { Text = 1, Barcode = 2, Mixed = 3, Photo = 4 };

enum class MonoConvType : std::int32_t { Diffusion = 0, Halftone = 1, Barcode = 2, Text = 3 };

enum class PrintOptimizationMode : std::int32_t { Quality = 0, Speed = 1 };

enum class FeederSource : std::int32_t {
  ATMSlot = 0,
  CardFeeder = 1,
  Internal = 2,
  AutoDetect = 3,
};

enum class DestinationType : std::int32_t {
  Eject = 0,
  Reject = 1,
  Hold = 2,
  Feeder = 3,
  LaminatorTop = 4,
  LaminatorBottom = 5,
  LaminatorBoth = 6,
  LaminatorNone = 7,
  LaminatorAny = 8,
};

// What a job reads back from the card. The values are bits.
enum class DataSource : std::int32_t {
  NoData = 0,
  Track1Data = 1,
  Track2Data = 2,
  Track3Data = 4,
  BarcodeData = 8,
};

constexpr DataSource operator|(DataSource a, DataSource b) {
  return static_cast<DataSource>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

constexpr bool hasAny(DataSource value, DataSource bits) {
  return (static_cast<std::int32_t>(value) & static_cast<std::int32_t>(bits)) != 0;
}

enum class SmartCardType : std::int32_t {
  None = 0,
  Contact = 1,
  MIFARE = 3,
  UHF = 5,
  FeliCa = 7,
  Other = 8,
};

enum class MagCoercivity : std::int32_t { HighCo = 0, LowCo = 1 };

enum class MagEncodingType : std::int32_t {
  NotSet = -1,  // a track without a type of its own; the type library has no name for it
  ISO = 0,
  AAMVA = 1,
  JIS = 2,
  Custom = 3,
  Binary = 4,
};

enum class MagDataFormat : std::int32_t { Ascii = 0, Hex = 1 };

enum class MagDataCharParity : std::int32_t { Odd = 0, Even = 1 };

enum class MagTrackNumber : std::int32_t { Track1 = 0, Track2 = 1, Track3 = 2 };

enum class EncryptionType : std::int32_t { NoEncryption = 0, AES = 1 };

enum class BoolType : std::int32_t { False = 0, True = 1, NoChange = 2 };

enum class ErrorControlLevel : std::int32_t { High = 0, Medium = 1, None = 2 };

enum class USBSpeed : std::int32_t { FullSpeed = 0, HighSpeed = 1 };

enum class TransferType : std::int32_t { SingleSided = 0, DualSided = 1 };

enum class MemoryType : std::int32_t { Flash = 0, RAM = 1 };

enum class OCPLanguage : std::int32_t {
  English = 0,
  French = 1,
  Spanish = 2,
  German = 3,
  Portuguese = 4,
  Italian = 5,
};

enum class OCPButton : std::int32_t { Left = 1, Middle = 2, Right = 3 };

enum class WirelessSecurityType : std::int32_t {
  Open = 0,
  WEP40 = 1,
  WEP104 = 2,
  WPA = 3,
  WPA2 = 4,
};

enum class WirelessCryptoType : std::int32_t { NoCrypto = 0, RC4 = 1, TKIP = 2, CCMP = 3 };

}  // namespace tavrin
