// Finding printers, for a listing and for open.
#include <fmt/core.h>

#include "core/mutex.h"
#include "core/text.h"
#include "core/trace.h"
#include "link/printer/tvq_prn.h"
#include "platform/scope_exit.h"
#include "platform/wait.h"
#include "state/configuration_variables.h"
#include "state/serial_number.h"

namespace tavrin {
namespace {

constexpr std::string_view kDeviceIdOid = "1.3.6.1.4.1.2699.1.2.1.2.1.1.3.1";
constexpr std::string_view kNoSerialNumber = "[INVALID]";

// Only the VKR KV printers that discovery has marked are asked on SNMP's own port.
constexpr char kVkrMark = 'J';
constexpr std::uint16_t kVkrSnmpPort = 161;
constexpr std::uint16_t kPrinterSnmpPort = 9100;

constexpr int kProbeTries = 2;
constexpr std::chrono::milliseconds kProbePause{25};

void setModelFlags(PrinterIdData& id) {
  if (contains(id.model, "QLT Series 8")) {
    id.isAstrel = true;
  } else if (contains(id.model, "QLT Series 9")) {
    id.isAstrel = id.isCeldra = true;
  } else if (contains(id.model, "QLT Series 7")) {
    id.isBorvan = true;
  } else if (contains(id.model, "VKR KV")) {
    id.isBorvan = id.isDunmir = true;
  } else if (contains(id.model, "RDX")) {
    id.isPrintFarm = true;
  }
}

void store(const DeviceIdentity& identity, PrinterIdData& id) {
  id.vendor = identity.manufacturer;
  id.model = identity.model;
  id.serNum = identity.serialNumber;
  setModelFlags(id);
}

bool isCardPrinter(const DeviceIdentity& identity) {
  return contains(identity.manufacturer, "Digital Card Printer") ||
         contains(identity.manufacturer, "Pelko Technologies") ||
         contains(identity.model, "QLT Series") || contains(identity.model, "VKR KV");
}

// An IPv6 address goes in brackets, or Open would take the port for part of it. One with a zone
// needs none: Open finds its port behind the zone.
std::string withPort(std::string_view address, std::uint16_t port) {
  if (contains(address, ":") && !contains(address, "%"))
    return fmt::format("[{}]:{}", address, port);
  return fmt::format("{}:{}", address, port);
}

// Waits for whoever is in the middle of using the device.
bool lockDevice(std::optional<MutexLock>& lock, std::string_view key) {
  for (int attempt = 0; attempt < kProbeTries; ++attempt) {
    try {
      lock.emplace(printerMutexName(key));
      return true;
    } catch (const Error&) {
      DebugTrace("TVQPrn::enumeratePrinters - the device is busy\n");
      wait(kProbePause);
    }
  }
  return false;
}

}  // namespace

bool isSupportedDeviceName(std::string_view name) {
  return name == "tavrin" || contains(name, "qlt") || contains(name, "rdx") ||
         contains(name, "vkr");
}

std::vector<std::string> TVQPrn::enumeratePrinters() {
  // The cached identity is that of the Job's open printer, on whichever transport that is.
  const ScopeExit restoreIdentity([this, saved = PrinterIdData(mConfigVars)]() mutable {
    static_cast<PrinterIdData&>(mConfigVars) = std::move(saved);
  });
  return search(Purpose::List);
}

std::vector<DeviceAddress> TVQPrn::collectDevices(Purpose purpose) {
  closeIfENET();
  if (mStream.isOpen()) throw Error("QLT", ErrorId::DeviceAlreadyOpen, Severity::Retry);

  mDeviceMap.clear();
  mDiscoveredDevices.clear();
  mConfigVars.ClearPrinterIdData();
  if (purpose == Purpose::List || !isEthernet()) return mStream.enumerateDevices();
  if (mStream.getHost().empty()) return {};
  return {{mStream.getHost(), mStream.getPort()}};
}

// A listing skips the devices that are busy, can't be opened or aren't supported. An open stops at
// the printer it names, so that the cached identity is its own; its caller holds the mutexes.
std::vector<std::string> TVQPrn::search(Purpose purpose, std::string_view sought) {
  const bool lists = purpose == Purpose::List;
  std::vector<std::string> names;
  bool someAreTaken = false;
  for (DeviceAddress& candidate : collectDevices(purpose)) {
    // An open's host is the caller's, which discovery has not marked.
    const bool isVkr = lists && isEthernet() && candidate.name.ends_with(kVkrMark);
    if (isVkr) candidate.name.pop_back();
    mDiscoveredDevices.push_back(candidate.name);

    // The name is how an open that follows a listing comes to lock its USB device, but while a
    // printer is open a listing leaves it that printer's. An open takes the name over anyway.
    const std::string key = deviceMutexKey(candidate.name);
    if (!lists || !isAnyOpen()) setActivePrinterName(key);
    std::optional<MutexLock> lock;
    if (lists && !lockDevice(lock, key)) continue;

    if (isEthernet()) {
      readNetworkIdentity(candidate.name, isVkr ? kVkrSnmpPort : kPrinterSnmpPort);
    } else if (!readUsbIdentity(candidate, purpose)) {
      someAreTaken = true;
      continue;
    }
    std::optional<std::string> name = addPrinter(candidate);
    if (!name) continue;
    if (!lists && mConfigVars.serNum == sought) return {};
    names.push_back(std::move(*name));
  }
  // The printer may be one that another process holds, whose marker file must stay.
  if (!lists && someAreTaken) throw Error("Open", ErrorId::DeviceNotAvailable, Severity::Retry);
  return names;
}

// False if the device can't be opened. Another kind of printer leaves the identity empty.
bool TVQPrn::readUsbIdentity(const DeviceAddress& address, Purpose purpose) {
  mConfigVars.ClearPrinterIdData();
  if (!mPrinterTQX.probeUsb(address)) return false;
  const ScopeExit closeStream([this] { mStream.close(); });

  // This comes before any command, which another kind of printer would print as text.
  DeviceIdentity identity = mStream.getIdentity();
  if (!isCardPrinter(identity)) return true;

  if (identity.serialNumber.empty()) {
    TQXResponse response;
    Error error;
    mServices.readPrinterIdentity(*this, response, error);
    // A printer whose answer makes no sense only goes without a serial number.
    if (error.getID() == ErrorId::XmlParse || error.getID() == ErrorId::XmlPathNotFound)
      error.reset();
    if (error.isError() && purpose == Purpose::Open) throw Error(error);
    identity.serialNumber = mConfigVars.serNum;
  } else {
    identity.serialNumber = decodeSerialNumber(identity.serialNumber);
  }
  store(identity, mConfigVars);
  return true;
}

// A printer that doesn't answer leaves the identity empty.
void TVQPrn::readNetworkIdentity(std::string_view address, std::uint16_t snmpPort) {
  mConfigVars.ClearPrinterIdData();
  OidTable table = {{std::string(kDeviceIdOid), {}}};
  mStream.sendRecvSnmp(address, snmpPort, table);

  DeviceIdentity identity = parseDeviceId(table.front().value);
  if (contains(identity.manufacturer, "Pelko Technologies") && contains(identity.model, "VKR KV")) {
    identity.serialNumber = decodeSerialNumber(identity.serialNumber);
  }
  store(identity, mConfigVars);
}

// Enters the printer whose identity was just read in the device map, if it is supported, and
// returns its entry for a listing.
std::optional<std::string> TVQPrn::addPrinter(const DeviceAddress& address) {
  if (!isSupportedDeviceName(toLower(mConfigVars.model))) return std::nullopt;

  std::string& serialNumber = mConfigVars.serNum;
  if (serialNumber.empty()) serialNumber = kNoSerialNumber;
  if (!isEthernet()) {
    mDeviceMap[serialNumber] = address.name;
    return serialNumber;
  }
  const std::uint16_t port = address.port != 0 ? address.port : kDefaultRawPort;
  mDeviceMap[serialNumber] = fmt::format("{}_{}", address.name, port);
  return fmt::format("{}, {}", serialNumber, withPort(address.name, port));
}

}  // namespace tavrin
