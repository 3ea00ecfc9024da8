// Finds the printer-class devices that are plugged in, whoever made them.
#pragma once

#include <guiddef.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

// Device paths become part of mutex and file names. Those of real printers are far shorter.
inline constexpr std::size_t kMaxUsbPathLength = 127;

struct USBDeviceRecord {
  std::string path;
  std::string hardwareId;   // "USB\VID_1234&PID_00AB&REV_0100"
  std::string description;  // where it is plugged in or, failing that, what it is called
};

struct VidPid {
  std::uint32_t vendorId = 0;
  std::uint32_t productId = 0;

  bool operator==(const VidPid&) const = default;
};

const GUID& usbPrinterInterfaceClass();

// Leaves out a device whose path is too long or that has no hardware id.
std::vector<USBDeviceRecord> enumPrinters(std::size_t capacity);

std::optional<VidPid> getVidPid(std::string_view hardwareId);

}  // namespace tavrin
