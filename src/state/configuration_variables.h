// The open printer's identity, settings and media, as last read.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "documents/enums.h"
#include "state/manufacturing_limits.h"
#include "state/setting.h"

namespace tavrin {

// What an identity read replaces.
struct PrinterIdData {
  bool printerIdValid = false;

  std::string vendor;
  std::string model;
  std::string serNum;  // as on the printer's label
  std::string macAddress;
  std::string wirelessMacAddress;
  std::string printheadSerialNumber;
  std::string printerOemCountry;
  std::string firmwareVersion;
  std::string mediaVersion;   // the media authentication board's firmware
  std::string heaterVersion;  // the heater control board's firmware
  std::string familyVersion;
  std::string mediaAuthConfig;
  bool eepromLocked = true;

  bool isAstrel = false;
  bool isBorvan = false;
  bool isPrintFarm = false;
  bool isCeldra = false;
  bool isDunmir = false;
};

// What ResetConfigVars puts back.
struct ConfigurationData {
  struct ClockLimits {
    Limits<std::uint8_t> month, day;
    Limits<> year;
    Limits<std::uint8_t> hour, minute;
  };

  static constexpr std::uint8_t kNoVerificationThreshold = 255;

  bool configDataValid = false;

  // Copies of the last status header's flags.
  bool securityFlagsValid = false;
  bool passKeyEnabled = false;
  bool authEnabled = false;
  bool encryptionEnabled = false;

  std::int32_t standbyTimeout = 0;  // minutes: 0, 30, 60, 120 or 480
  ErrorControlLevel errorControlLevel = ErrorControlLevel::High;
  USBSpeed usbSpeed = USBSpeed::HighSpeed;
  Limits<> usbReadTimeoutLimits;
  Limits<> usbWriteTimeoutLimits;
  Setting<std::uint8_t, std::int32_t> lcdContrast;
  bool clockSupported = false;
  ClockLimits clock;

  Limits<> headResistance;
  PerPanel<Limits<>> userPower;
  PerRoller<Limits<>> transferTempOffsets;
  Setting<std::uint8_t> activeLUT;
  ManufacturingLimits manufacturing;

  Setting<> feederPathInterval;
  Setting<> atmPathInterval;
  Setting<> transferPathInterval;
  Setting<> cleanWarningThreshold;

  Limits<> magOffset;
  Limits<> smartCardOffset;
  Limits<> mifareOffset;
  std::array<Setting<std::int16_t>, 3> magStartSentinelOffset;
  Setting<std::uint8_t> magVerificationThreshold{{}, kNoVerificationThreshold};

  Setting<> laminationSpeedOffset;
  Setting<> passthruSpeedOffset;
  Setting<> patchLengthOffset;
  Setting<> coarseXOffset;
  Setting<> topXOffset;
  Setting<> topTempOffset;
  Setting<> bottomXOffset;
  Setting<> bottomTempOffset;
};

struct Media {
  std::int32_t type = 0;
  std::string partNumber;
  std::string description;
  std::string oemCountry;
  std::int32_t initialSize = 0;
  std::int32_t panelsRemaining = 0;
};

// A type above 0 means that a laminate is loaded.
using LaminateData = Media;

struct FilmData : Media {
  double payoutDiameter = 0;
  double takeupDiameter = 0;
};

struct RibbonData : FilmData {
  std::string panelCurrent;
};

struct WirelessData {
  bool snmpEnabled = false;
  bool dhcpEnabled = false;
  bool radioEnabled = false;
  std::string ipAddress;
  std::string subnetMask;
  std::string gateway;
  std::string security;
  std::string crypto;
  std::string ssid;
  std::string bssid;
  std::uint8_t channel = 0;
  std::string country;
};

struct CalLUTEntry {
  std::int32_t type = 0;
  std::string defaultName;
  std::string currentName;
};

// Like the other caches it has no lock of its own: its users hold the device's mutexes.
struct ConfigurationVariables : PrinterIdData, ConfigurationData {
  void ResetConfigVars();
  void ClearPrinterIdData();
  void ClearRibbonData() { ribbon = {}; }
  void ClearFilmData() { film = {}; }
  void ClearLaminateData() { topLaminateMedia = bottomLaminateMedia = {}; }
  void ClearWirelessData() { wireless = {}; }
  void ClearLUTData() { calLUTEntries = {}; }

  // Drops what must not be taken for the next printer's, or the next firmware's: the configuration,
  // the media with their marks, the transfer type, the SNMP switch, the USB time-outs and the panel
  // language. The identity stays.
  void forgetPrinter();

  // These outlast ResetConfigVars, so a reply that lacks one leaves the value read before.
  TransferType transferType = TransferType::SingleSided;
  bool ethernetSnmpEnabled = false;
  std::int32_t usbReadTimeout = 0;  // seconds
  std::int32_t usbWriteTimeout = 0;
  std::string ocpLanguage;

  std::array<CalLUTEntry, 2> calLUTEntries;
  WirelessData wireless;

  RibbonData ribbon;
  FilmData film;
  LaminateData topLaminateMedia;
  LaminateData bottomLaminateMedia;
  bool ribbonDataValid = false;
  bool filmDataValid = false;
  bool laminateDataValid = false;
};

}  // namespace tavrin
