#include "link/printer/tvq_prn.h"

#include <algorithm>
#include <atomic>

#include "core/guarded.h"

namespace tavrin {
namespace {

Guarded<std::string> gActivePrinterName;
std::atomic<int> gOpenPrinters = 0;

}  // namespace

TVQPrn::TVQPrn(DeviceIOStream& stream, ConfigurationVariables& configVars, JobVariables& jobVars,
               PrinterServices& services)
    : mStream(stream),
      mConfigVars(configVars),
      mJobVars(jobVars),
      mServices(services),
      mPrinterTQX(stream) {
  setActivePrinterName({});
}

TVQPrn::~TVQPrn() {
  close();
  setActivePrinterName({});
}

void TVQPrn::open(std::string_view name) {
  if (isOpen()) throw Error("Open", ErrorId::DeviceAlreadyOpen);

  const auto known = mDeviceMap.find(name);
  const std::string oldDevice = known != mDeviceMap.end() ? known->second : std::string();
  setActivePrinterName(oldDevice.empty() ? std::string(name) : deviceMutexKey(oldDevice));
  if (!isEthernet() && !oldDevice.empty()) mServices.writeDeviceFile(oldDevice, name);

  search(Purpose::Open, name);
  const auto found = std::ranges::find_if(
      mDeviceMap, [&](const auto& entry) { return entry.first == name || entry.second == name; });
  if (found == mDeviceMap.end()) {
    if (!oldDevice.empty()) mServices.writeDeviceFile(oldDevice, {});
    throw Error("Open", ErrorId::DeviceNotAvailable);
  }

  const auto& [serialNumber, device] = *found;
  mServices.writeDeviceFile(device, serialNumber);
  setActivePrinterName(deviceMutexKey(device));
  // A device that another process has taken meanwhile shows in the next isOpen. Over Ethernet each
  // command connects for itself.
  if (!isEthernet()) mPrinterTQX.openUsb({device});

  const std::scoped_lock lock(mOpenMutex);
  mPrinter = serialNumber;
  mDevice = device;
  mIsOpen = true;
  ++gOpenPrinters;
}

bool TVQPrn::isOpen() {
  const std::scoped_lock lock(mOpenMutex);
  if (mIsOpen && !isEthernet() && !mStream.isOpen()) closeLocked();
  return mIsOpen;
}

void TVQPrn::close() noexcept {
  const std::scoped_lock lock(mOpenMutex);
  closeLocked();
}

void TVQPrn::closeLocked() noexcept {
  mStream.close();
  if (!mIsOpen) return;
  mServices.writeDeviceFile(mDevice, {});
  mPrinter.clear();
  mDevice.clear();
  mIsOpen = false;
  --gOpenPrinters;
}

void TVQPrn::closeIfENET() {
  if (isEthernet()) mStream.close();
}

std::string TVQPrn::getPrinterName() const {
  const std::scoped_lock lock(mOpenMutex);
  return mPrinter;
}

std::string TVQPrn::getActivePrinterName() { return gActivePrinterName.get(); }

void TVQPrn::setActivePrinterName(std::string name) { gActivePrinterName.set(std::move(name)); }

bool TVQPrn::isAnyOpen() { return gOpenPrinters > 0; }

// A path starts with the four characters \\?\, and a mutex's name can't hold their backslashes.
std::string TVQPrn::deviceMutexKey(std::string_view device) const {
  constexpr std::size_t kPathPrefixLength = 4;
  constexpr std::size_t kMaxKeyLength = 243;
  if (isEthernet()) return std::string(device);
  return std::string(device.substr(std::min(kPathPrefixLength, device.size()), kMaxKeyLength));
}

}  // namespace tavrin
