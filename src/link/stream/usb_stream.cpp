#include "link/stream/usb_stream.h"

#include <algorithm>

namespace tavrin {
namespace {

constexpr std::size_t kMaxDevices = 256;
constexpr std::size_t kMaxIdentityLength = 63;
constexpr std::chrono::milliseconds kSilence{100};

DeviceIdentity identityOf(std::string_view deviceId) {
  DeviceIdentity identity = parseDeviceId(deviceId);
  for (std::string* text : {&identity.manufacturer, &identity.model, &identity.serialNumber}) {
    text->resize(std::min(text->size(), kMaxIdentityLength));
  }
  // One without the other identifies nothing.
  if (identity.manufacturer.empty() || identity.model.empty()) {
    return {.serialNumber = identity.serialNumber};
  }
  return identity;
}

}  // namespace

std::vector<DeviceAddress> TVQWinUSBStream::enumerateDevices() {
  mDevices = enumPrinters(kMaxDevices);
  std::vector<DeviceAddress> addresses;
  addresses.reserve(mDevices.size());
  for (const USBDeviceRecord& device : mDevices) addresses.push_back({.name = device.path});
  return addresses;
}

bool TVQWinUSBStream::open(const DeviceAddress& address, USBPrinter::Watch watch) {
  close();
  mIdentity = {};
  const auto device = std::ranges::find(mDevices, address.name, &USBDeviceRecord::path);
  mVidPid = getVidPid(device != mDevices.end() ? device->hardwareId : "").value_or(VidPid());
  return mPrinter.open(address.name, USBPrinter::Sharing::Exclusive, watch);
}

Transfer TVQWinUSBStream::write(std::span<const std::uint8_t> bytes) {
  return mPrinter.write(bytes, getWriteTimeout());
}

Transfer TVQWinUSBStream::read(std::span<std::uint8_t> buffer) {
  return mPrinter.read(buffer, getReadTimeout());
}

Transfer TVQWinUSBStream::readLeftovers(std::span<std::uint8_t> buffer) {
  return mPrinter.read(buffer, kSilence);
}

DeviceIdentity TVQWinUSBStream::getIdentity() {
  if (!isOpen()) return {};
  if (mIdentity.manufacturer.empty()) mIdentity = identityOf(getDeviceIdString());
  return mIdentity;
}

}  // namespace tavrin
