#include "com/job/driver_lookup.h"

#include <windows.h>

#include <fmt/core.h>
#include <winspool.h>

#include <algorithm>
#include <span>
#include <vector>

#include "core/text.h"
#include "platform/os_version.h"
#include "platform/registry.h"
#include "state/serial_number.h"

namespace tavrin {
namespace {

constexpr size_t kNone = std::string::npos;

constexpr std::string_view kPrintKey = R"(SYSTEM\CurrentControlSet\Control\Print)";
constexpr std::string_view kUsbKey = R"(SYSTEM\CurrentControlSet\Enum\USB)";

constexpr std::string_view kSeries7 = "QLT Series 7";
constexpr std::string_view kSeries8 = "QLT Series 8";
constexpr std::string_view kSeries9 = "QLT Series 9";
constexpr std::string_view kKv = "KV";

std::vector<std::string> enumeratePrinters() {
  constexpr DWORD kFlags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
  constexpr DWORD kLevel = 5;
  DWORD size = 0;
  DWORD count = 0;
  EnumPrintersA(kFlags, nullptr, kLevel, nullptr, 0, &size, &count);

  // The records are followed by their texts.
  std::vector<PRINTER_INFO_5A> records(size / sizeof(PRINTER_INFO_5A) + 1);
  if (!EnumPrintersA(kFlags, nullptr, kLevel, reinterpret_cast<BYTE*>(records.data()), size, &size,
                     &count)) {
    return {};
  }
  std::vector<std::string> names;
  for (const PRINTER_INFO_5A& record : std::span(records).first(count)) {
    if (record.pPrinterName != nullptr) names.emplace_back(record.pPrinterName);
  }
  return names;
}

MachineKey printerKey(std::string_view printer, std::string_view subkey = {}) {
  return MachineKey(fmt::format(R"({}\Printers\{}{})", kPrintKey, printer, subkey));
}

// The vendor and product ids, which stand between the first two '#' of a device path.
std::string usbIdentityKey(const std::string& path) {
  const size_t first = path.find('#');
  const size_t second = path.find('#', first + 1);
  return second == kNone ? std::string() : path.substr(first + 1, second - first - 1);
}

// A Windows printer is a child of its USB device, and its instance id ends in the prefix that the
// parent gives its children, '&' and a number. The device's instance is its packed serial number.
bool isUsbParent(std::string_view identityKey, std::string_view instance,
                 std::string_view printer) {
  std::string id = printerKey(printer, R"(\PnPData)").value("DeviceInstanceId").text();
  id.erase(0, id.rfind('\\') + 1);
  id = id.substr(0, id.rfind('&'));

  const MachineKey device(fmt::format(R"({}\{}\{})", kUsbKey, identityKey, instance));
  return !id.empty() && id == toUpper(device.value("ParentIdPrefix").text());
}

std::string usbDeviceOf(std::string_view printer, TVQPrn& usbPrinter) {
  if (usbPrinter.getDiscoveredDevices().empty()) usbPrinter.enumeratePrinters();
  for (const std::string& path : usbPrinter.getDiscoveredDevices()) {
    const std::string identityKey = usbIdentityKey(path);
    if (identityKey.empty()) break;
    const MachineKey devices(fmt::format(R"({}\{})", kUsbKey, identityKey));
    for (const std::string& instance : devices.subkeys()) {
      if (isUsbParent(identityKey, instance, printer)) return decodeSerialNumber(instance);
    }
  }
  return {};
}

std::string driverOf(std::string_view printer) {
  return printerKey(printer, R"(\DsSpooler)").value("driverName").text();
}

bool isInstalled(std::string_view driver) {
  const char* environment = is64BitOS() ? "Windows x64" : "Windows NT x86";
  return MachineKey(fmt::format(R"({}\Environments\{}\Drivers\Version-3\{})", kPrintKey,
                                environment, driver))
      .exists();
}

// Each series' driver package installs a port monitor of its own, which keeps the address.
std::string networkAddressOf(std::string_view printer, std::string_view series) {
  if (!isInstalled(driverOf(printer))) return {};
  const std::string port = printerKey(printer, R"(\DsSpooler)").value("portName").text();
  const MachineKey::Value address =
      MachineKey(fmt::format(R"({}\Monitors\Pelko {} Card Printer Network Port Monitor\Ports\{})",
                             kPrintKey, series, port))
          .value("IPADDRESS");

  if (address.type == REG_BINARY) return address.text();
  const std::span<const std::uint8_t> bytes = asBytes(address.bytes);
  if (address.type != REG_DWORD || bytes.size() != sizeof(DWORD)) return {};
  return fmt::format("{}.{}.{}.{}", bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::string_view seriesOf(const PrinterIdData& model) {
  if (model.isCeldra) return kSeries9;
  if (model.isAstrel || !model.isBorvan) return kSeries8;
  return model.isDunmir ? kKv : kSeries7;
}

}  // namespace

std::string findDriverName(const DeviceName& device, const PrinterIdData& model) {
  if (device.host.empty()) return {};
  const std::string identityKey = usbIdentityKey(TVQPrn::getActivePrinterName());
  const std::string instance = serialNumberToValue(device.whole);
  if (!device.isNetwork && (identityKey.empty() || instance.empty())) return {};

  for (const std::string& printer : enumeratePrinters()) {
    if (device.isNetwork ? networkAddressOf(printer, seriesOf(model)) == device.host
                         : isUsbParent(identityKey, instance, printer)) {
      return printer;
    }
  }
  return {};
}

bool isQLTDriverName(const std::string& name) {
  if (std::ranges::count(enumeratePrinters(), name) == 0) return false;
  const std::string driver = printerKey(name).value("Printer Driver").text();
  return contains(driver, "QLT") || contains(driver, "Pelko KV");
}

std::string getDevNameFromDrvName(const std::string& name, TVQPrn& usbPrinter) {
  if (printerKey(name, R"(\PnPData)").exists()) return usbDeviceOf(name, usbPrinter);

  const MachineKey driverData = printerKey(name, R"(\PrinterDriverData)");
  if (!driverData.exists()) return {};
  const auto serial = static_cast<std::int32_t>(driverData.value("SerialNumber").number());
  const std::string label = serial != 0 ? decodeSerialNumber(std::to_string(serial)) + ", " : "";
  // In this direction only two of the monitors are known.
  return label + networkAddressOf(name, contains(driverOf(name), kSeries7) ? kSeries7 : kSeries8);
}

}  // namespace tavrin
