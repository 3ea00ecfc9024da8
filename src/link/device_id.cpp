#include "link/device_id.h"

namespace tavrin {

std::string extract1284Token(std::string_view deviceId, std::string_view key) {
  const std::string label = std::string(key) + ':';
  const std::size_t start = deviceId.find(label);
  if (start == std::string_view::npos) {
    return {};
  }
  const std::string_view rest = deviceId.substr(start + label.size());
  return std::string(rest.substr(0, rest.find(';')));
}

DeviceIdentity parseDeviceId(std::string_view deviceId) {
  return {.manufacturer = extract1284Token(deviceId, "MFG"),
          .model = extract1284Token(deviceId, "MDL"),
          .serialNumber = extract1284Token(deviceId, "SN")};
}

}  // namespace tavrin
