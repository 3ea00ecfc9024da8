// Who the printer is.
#pragma once

#include <optional>
#include <string>

#include "simulator/protocol.h"

namespace simulator {

enum class Family { Series7, Series8, Series9, Kv, PrintFarm };

// These print on a film first. The others print straight onto the card and know no card types.
inline bool isRetransfer(Family family) {
  return family != Family::Series7 && family != Family::Kv;
}

struct Identity {
  Family family{};
  std::string model;
  std::string serial;  // as on the label
  std::string vendor = "Pelko Technologies";
  std::string macAddress = "02:00:5E:10:00:01";
  std::string wirelessMacAddress = "02:00:5E:10:00:02";
  std::string printheadSerial = "PH-204871";
  std::string oemCountry = "US";
  std::string firmwareVersion = "V1.02.07.03";
  std::string heaterFirmwareVersion = "V1.00.04";
  std::string mediaBoardFirmwareVersion = "V2.01.00";
  std::string tavrinVersion = "1.0.0";
  std::optional<std::string> deviceIdOverride;

  // The IEEE 1284 device id, for USB and SNMP.
  std::string deviceId() const;
  // The serial number as the printer stores it; nothing if the label has no known prefix.
  std::optional<std::uint32_t> packedSerial() const;
};

Identity identityOf(Family family);

void reportIdentity(Exchange& exchange);

}  // namespace simulator
