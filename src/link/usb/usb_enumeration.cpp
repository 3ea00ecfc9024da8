#include "link/usb/usb_enumeration.h"

#include <windows.h>

// clang-format off: initguid.h turns the declaration in the header after it into a definition.
#include <setupapi.h>
#include <initguid.h>
#include <usbprint.h>
// clang-format on

#include <charconv>
#include <utility>

#include "core/text.h"
#include "platform/handle.h"

namespace tavrin {
namespace {

using DeviceSet = Unique<HDEVINFO, &SetupDiDestroyDeviceInfoList, -1>;

constexpr std::size_t kMaxPropertyLength = 63;

// Of a list of texts, the first.
std::optional<std::string> readProperty(HDEVINFO set, SP_DEVINFO_DATA& device, DWORD property) {
  std::string text(1024, '\0');
  if (!SetupDiGetDeviceRegistryPropertyA(set, &device, property, nullptr,
                                         reinterpret_cast<BYTE*>(text.data()),
                                         static_cast<DWORD>(text.size()), nullptr)) {
    return std::nullopt;
  }
  text.resize(std::min(text.find('\0'), kMaxPropertyLength));
  return text;
}

std::string readDescription(HDEVINFO set, SP_DEVINFO_DATA& device) {
  for (const DWORD property : {SPDRP_LOCATION_INFORMATION, SPDRP_FRIENDLYNAME, SPDRP_DEVICEDESC}) {
    if (auto text = readProperty(set, device, property)) return std::move(*text);
  }
  return {};
}

std::optional<USBDeviceRecord> readRecord(HDEVINFO set, SP_DEVICE_INTERFACE_DATA& entry) {
  DWORD size = 0;
  SetupDiGetDeviceInterfaceDetailA(set, &entry, nullptr, 0, &size, nullptr);
  if (size == 0) return std::nullopt;

  // The path runs on behind the structure.
  using Detail = SP_DEVICE_INTERFACE_DETAIL_DATA_A;
  std::vector<Detail> detail(size / sizeof(Detail) + 1);
  detail.front().cbSize = sizeof(Detail);
  SP_DEVINFO_DATA device{.cbSize = sizeof device};
  if (!SetupDiGetDeviceInterfaceDetailA(set, &entry, detail.data(), size, nullptr, &device)) {
    return std::nullopt;
  }
  std::string path = reinterpret_cast<const char*>(detail.data()) + offsetof(Detail, DevicePath);

  auto hardwareId = readProperty(set, device, SPDRP_HARDWAREID);
  if (!hardwareId || path.size() > kMaxUsbPathLength) return std::nullopt;
  return USBDeviceRecord{std::move(path), std::move(*hardwareId), readDescription(set, device)};
}

std::optional<std::uint32_t> hexAfter(std::string_view text, std::string_view label) {
  const std::size_t start = text.find(label);
  if (start == std::string_view::npos) return std::nullopt;
  const std::string_view digits = text.substr(start + label.size(), 4);
  std::uint32_t value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  return value;
}

}  // namespace

const GUID& usbPrinterInterfaceClass() { return GUID_DEVINTERFACE_USBPRINT; }

std::vector<USBDeviceRecord> enumPrinters(std::size_t capacity) {
  const GUID& interfaceClass = usbPrinterInterfaceClass();
  const DeviceSet set(SetupDiGetClassDevsA(&interfaceClass, nullptr, nullptr,
                                           DIGCF_PRESENT | DIGCF_DEVICEINTERFACE));
  std::vector<USBDeviceRecord> records;
  for (DWORD index = 0; set && records.size() < capacity; ++index) {
    SP_DEVICE_INTERFACE_DATA entry{.cbSize = sizeof entry};
    if (!SetupDiEnumDeviceInterfaces(set.get(), nullptr, &interfaceClass, index, &entry)) break;
    if (auto record = readRecord(set.get(), entry)) records.push_back(std::move(*record));
  }
  return records;
}

std::optional<VidPid> getVidPid(std::string_view hardwareId) {
  const std::string id = toUpper(hardwareId);
  const auto vendorId = hexAfter(id, "VID_");
  const auto productId = hexAfter(id, "PID_");
  if (!vendorId || !productId) return std::nullopt;
  return VidPid{*vendorId, *productId};
}

}  // namespace tavrin
