// Finding, opening and closing a printer.
#include <fmt/core.h>

#include "com/job/driver_lookup.h"
#include "com/job/job.h"
#include "core/file_utils.h"
#include "core/text.h"
#include "core/trace.h"
#include "link/settings.h"
#include "platform/scope_exit.h"
#include "state/serial_number.h"

namespace tavrin {
namespace {

constexpr std::uint16_t kPort80 = 80;

IpVersion configuredIpVersion() {
  const std::string value = FileUtils::readValueFromConfigFile("IPVersion");
  return value.empty() ? IpVersion::V4 : static_cast<IpVersion>(toInt(value));
}

}  // namespace

HRESULT CJob::GetPrinters(ConnectionTypeEnum conType, VARIANT* printerList) {
  const ComPtr<IJob> keepAlive(this);
  const HRESULT result = withLocks("GetPrinters", [&](Call& call) {
    requireNonNull(printerList);
    std::vector<std::string> names;
    if (conType != USB) {
      readNetworkSettings();
      call.session.enetStream.setIpVersion(configuredIpVersion());
    }
    if (conType == USB || conType == All) names = call.session.usbPrinter.enumeratePrinters();
    if (conType != USB) {
      std::ranges::move(call.session.enetPrinter.enumeratePrinters(), std::back_inserter(names));
    }
    call.handOutLines(printerList, names);
  });
  if (result != S_OK) dropUsbPrinter();
  return result;
}

// A listing that fails takes an open USB printer with it. One on the network stays.
void CJob::dropUsbPrinter() noexcept try {
  Session& own = *mOwnSession;
  if (own.printer == &own.enetPrinter) return;
  mWorkers.stop();
  const SessionLock lock(&own);
  own.usbPrinter.close();
  own.deviceName.set({});
} catch (const Error&) {
  DebugTrace("CJob::GetPrinters - the USB printer is in use and stays open\n");
}

HRESULT CJob::Open(BSTR deviceName, short* alarmCode) {
  return guarded("Open", [&] {
    // The caller's choice of printer wins over a reconnection, however far that has come by the
    // time that the threads have ended.
    const bool interruptsReconnection = mWorkers.stop();
    const SessionLock lock(mOwnSession.get());
    if (interruptsReconnection) abandonOpen();

    openPrinter(VarUtils::WStringtoString(deviceName), alarmCode);
    // A caller that re-entered during the last read may have closed the printer again.
    const Session& own = *mOwnSession;
    if (own.isPrinterOpen() && !own.configVars.isPrintFarm && linkSettings().spm == 0) {
      mWorkers.start();
    }
  });
}

HRESULT CJob::Close() {
  return guarded("Close", [&] {
    mWorkers.stop();
    closePrinter();
  });
}

HRESULT CJob::get_IsOpen(VARIANT_BOOL* pVal) {
  return guarded("IsOpen", [&] {
    requireNonNull(pVal);
    handOut(pVal, mOwnSession->isPrinterOpen());
  });
}

HRESULT CJob::GetDriverName(BSTR deviceName, BSTR* driverName) {
  const ComPtr<IJob> keepAlive(this);
  bool opensDevice = false;
  const HRESULT result = withLocks("GetDriverName", [&](Call& call) {
    const std::string name = VarUtils::WStringtoString(deviceName);
    requireArgument(!name.empty(), "Argument 'deviceName' cannot be Empty or NULL.");
    requireNonNull(driverName);

    // The lookup goes by what Open learns of the printer, but it runs even if Open fails.
    opensDevice = !call.session.isPrinterOpen();
    short alarmCode = 0;
    if (opensDevice) Open(deviceName, &alarmCode);
    const std::string found = findDriverName(DeviceName(name), call.configVars);
    handOut(driverName, found.empty() ? std::string("Unknown") : found);
  });
  if (opensDevice) Close();
  return result;
}

DeviceName CJob::validateDeviceName(std::string name) {
  const bool mayNameWindowsPrinter =
      !name.empty() && !containsSerialPrefix(name) && name.find_first_of(".:") == std::string::npos;
  if (mayNameWindowsPrinter && isQLTDriverName(name)) {
    name = getDevNameFromDrvName(name, mOwnSession->usbPrinter);
  }
  DeviceName device(name);
  requireArgument(!device.host.empty(), "Argument 'deviceName' is Empty or NULL.");
  return device;
}

Workers::Owner CJob::reconnectionSteps() {
  // A listing while the printer was away, or in a pause before the reopen, may have left the name
  // of another device that it probed for the locks.
  const auto lockOwnPrinter = [this] {
    TVQPrn::setActivePrinterName(mOwnSession->ownActivePrinterName.get());
  };
  const auto close = [this, lockOwnPrinter] {
    lockOwnPrinter();
    closePrinter();
  };
  const auto reopen = [this, lockOwnPrinter](const std::string& name) {
    lockOwnPrinter();
    short alarmCode = 0;
    openPrinter(name, &alarmCode);
  };
  return {.reporter = *this, .close = close, .open = reopen};
}

// Needs the session lock.
void CJob::openPrinter(const std::string& name, short* alarmCode) try {
  connect(name, alarmCode);
} catch (...) {
  abandonOpen();  // also when the failure is that a printer is open: callers count on that
  throw;
}

void CJob::connect(const std::string& name, short* alarmCode) {
  Session& own = *mOwnSession;
  if (!own.deviceName.get().empty()) {
    Call::fail(ErrorId::DeviceAlreadyOpen, Severity::Fatal,
               "Previous connection still active, close active connection before proceeding.");
  }
  // After the check for an empty name, but before a Windows printer's name is looked up: that asks
  // the USB printers who they are.
  if (!name.empty()) requireNonNull(alarmCode);
  const DeviceName device = validateDeviceName(name);

  own.deviceName.set(device.host);
  if (device.isNetwork) {
    // Open locks the default port's name, whatever the port. Later calls lock the real one.
    TVQPrn::setActivePrinterName(fmt::format("{}_{}", device.host, kDefaultRawPort));
    readNetworkSettings();
  }

  const DeviceLocks locks(&own);
  getDiagnosticOptions();
  if (own.printer != nullptr) own.forgetPrinter();  // a failed listing closed it

  TVQPrn& printer = device.isNetwork ? own.enetPrinter : own.usbPrinter;
  const std::string key = device.isNetwork ? device.host + '_' + device.port : device.whole;
  if (device.isNetwork) {
    own.enetStream.setHost(device.host);
    // While it opens, the printer object names the printer after the stream's port.
    own.enetStream.setPort(static_cast<std::uint16_t>(toInt(device.port)));
  }
  setDeviceName(device.isNetwork ? device.host : device.whole);
  printer.open(key);
  own.ownActivePrinterName.set(TVQPrn::getActivePrinterName());
  // So a name without a port keeps the default port's key, though it goes to the Job's own port.
  if (device.isNetwork && !device.hasPort) own.enetStream.setPort(mTCPPort);
  own.printer = &printer;
  own.helpers.setTVQPrn(printer);

  Call call(own, mResponse);
  call.requireOpen();
  if (!mObjectsAttached) throwIfFailed(E_FAIL);
  setDeviceName(key);
  readOpenedPrinter(call);
  handOut(alarmCode, call.response.alarmCode);
}

void CJob::readOpenedPrinter(Call& call) {
  // The first reads go to the raw port. A KV printer has no other, so HTTP stays off for it.
  LinkSettings& link = linkSettings();
  const bool suspendsHttp =
      call.printer().getInterfaceType() == InterfaceType::Ethernet && link.port80Enabled;
  const ScopeExit resumeHttp([&] {
    if (suspendsHttp && !call.configVars.isDunmir) link.port80Enabled = true;
  });
  if (suspendsHttp) {
    call.printer().discoverDeviceUri(call.configVars.serNum);
    link.port80Enabled = false;
  }
  link.httpPort = call.configVars.isPrintFarm ? static_cast<std::uint16_t>(mHttpPort) : kPort80;

  call.helpers.getMediaStatus(call.response, call.error, CloseComm::No);
  call.check();
  call.helpers.getResponseHeader(call.response, call.error);
  call.check();
  if (call.response.asksForClock()) {
    Error ignored;  // a printer with the wrong time still prints
    call.helpers.setCurrentTime(ignored);
  }
}

void CJob::closePrinter() {
  Session& own = *mOwnSession;
  const DeviceLocks locks(&own);
  if (TVQPrn* printer = own.printer) {
    printer->close();
    printer->setConnectionState(ConnectionState::Disconnected);
  }
  own.deviceName.set({});
  own.forgetPrinter();
}

// Leaves the Job closed, whatever state it is in, and reports nothing.
void CJob::abandonOpen() noexcept {
  try {
    if (mOwnSession->printer != nullptr) closePrinter();
  } catch (...) {
    DebugTrace("CJob::abandonOpen - the printer stays open until the next Close\n");
  }
  if (mOwnSession->printer == nullptr) mOwnSession->deviceName.set({});
}

}  // namespace tavrin
