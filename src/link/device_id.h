// The IEEE 1284 device id, "MFG:maker;MDL:model;SN:serial;", that printers give on both transports.
#pragma once

#include <string>
#include <string_view>

namespace tavrin {

struct DeviceIdentity {
  std::string manufacturer;
  std::string model;
  std::string serialNumber;

  bool operator==(const DeviceIdentity&) const = default;
};

// What follows the first "key:" anywhere in the id, up to a ";" or the end. Letter case counts.
std::string extract1284Token(std::string_view deviceId, std::string_view key);

DeviceIdentity parseDeviceId(std::string_view deviceId);

}  // namespace tavrin
