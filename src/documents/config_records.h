// What the callers of XMLConfig hand to it. The views need only last for the call.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "documents/enums.h"

namespace tavrin {

// In this record and the next, an empty text, NoChange and channel 0 leave a setting as it is.
struct NetworkParams {
  BoolType snmp = BoolType::NoChange;
  BoolType dhcp = BoolType::NoChange;
  std::string_view ipAddress;
  std::string_view subnetMask;
  std::string_view gateway;
};

struct WirelessParams {
  NetworkParams network;
  BoolType radio = BoolType::NoChange;
  std::string_view security;
  std::string_view crypto;
  std::string_view ssid;
  std::string_view bssid;
  std::string_view key;
  std::uint8_t channel = 0;
  std::string_view country;
};

struct PowerAdjustments {
  std::uint8_t yellow = 0;
  std::uint8_t magenta = 0;
  std::uint8_t cyan = 0;
  std::uint8_t kResinFront = 0;
  std::uint8_t kResinBack = 0;
  std::uint8_t kDye = 0;
  std::uint8_t overlay = 0;
  std::uint8_t uvFront = 0;
  std::uint8_t uvBack = 0;
  std::optional<std::uint8_t> inhibit;
  std::optional<std::uint8_t> helper;
};

// One value for each transfer roller, in single-sided and in double-sided transfer.
template <class T>
struct RollerValues {
  std::optional<T> topSingle;
  std::optional<T> bottomSingle;
  std::optional<T> topDouble;
  std::optional<T> bottomDouble;
};

enum class DeviceCommand : std::uint32_t {
  Transport = 7,                 // value "engine_to_flipper_eject"
  CalibrateBothLaminates = 15,   // value "both"
  CalibrateTopLaminate = 16,     // value "top"
  CalibrateBottomLaminate = 17,  // value "bottom"
  RestoreLaminator = 18,         // value "default"
  SaveLaminator = 19,            // value "save"
  Clean = 21,
  Radio = 26,  // value "scan"
  ClearRejectBin = 27,
  LoadLaminator = 32,
};

struct SecureActionRequest {
  std::string_view action;
  std::string_view model;
  std::string_view serial;
  std::string_view nonce;
  std::string_view hmac;
  std::optional<std::int32_t> timeout;
};

enum class SecurityKeyType : std::uint32_t {
  HostAuthentication = 1,
  DataEncryption = 2,
  PrinterLock = 3,
};

// Which of the two pass keys is 16 raw bytes, to be written in hexadecimal.
enum class PasskeyMode : std::uint32_t { CurrentIsBinary = 1, BothAreText = 2, NewIsBinary = 3 };

// One line of the operator panel.
struct DisplayInfo {
  std::int32_t line = 0;  // counted from 0
  bool reverse = false;
  bool underline = false;
  bool doubleSize = false;
  bool toggle = false;
  std::string text;
};

// Only what is given is written.
struct PrinterIdParams {
  std::string_view vendor;
  std::string_view model;
  std::optional<std::uint32_t> printerSerial;
  std::optional<std::uint32_t> laminatorSerial;
  std::string_view physicalAddress;
  std::string_view printheadSerial;
  std::string_view oemCountry;
  std::string_view mediaAuthCfg;
  bool eepromLocked = false;
};

// One card type. An empty text is a value that is not given.
struct CardInformation {
  std::string type;
  std::string pelkoPartNumber;
  std::string description;
  std::string thickness;
  std::string magStripe;
  std::string coercivity;
  std::string contactEncode;
  std::string nonContactEncode;
  std::string topSingle;
  std::string botSingle;
  std::string topDouble;
  std::string botDouble;
  std::string inputSingle;
  std::string outputSingle;
  std::string inputDouble;
  std::string outputDouble;
  std::string topTempAdjust;
  std::string botTempAdjust;
  std::string speedAdjust;
  std::string calTable;
};

}  // namespace tavrin
