#include "simulator/usb/usb_port.h"

#include <dbt.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cwctype>
#include <mutex>
#include <stdexcept>

#include "simulator/usb/driver_service.h"
#include "simulator/usb/notification_listener.h"

namespace simulator {
namespace {

using namespace std::chrono_literals;

constexpr auto kNotificationTimeout = 120s;
constexpr std::size_t kReceiveCapacity = std::size_t{128} * 1024;

template <class Char, std::size_t Capacity>
void assign(Char (&field)[Capacity], std::string_view text) {
  if (text.size() >= Capacity) throw std::length_error("Too long for the USB driver");
  std::ranges::fill(field, Char());
  std::ranges::copy(text, field);
}

// Wine has no setup program to write these.
void writeProperties(const UsbDescriptor& descriptor) {
  const std::string path =
      "System\\CurrentControlSet\\Enum\\" + descriptor.device + '\\' + descriptor.instance;
  const auto write = [&](const char* name, DWORD type, const std::string& value) {
    if (value.empty()) {
      RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, path.c_str(), name);
      return;
    }
    const std::string data = value + std::string(type == REG_MULTI_SZ ? 2 : 1, '\0');
    SetLastError(RegSetKeyValueA(HKEY_LOCAL_MACHINE, path.c_str(), name, type, data.data(),
                                 static_cast<DWORD>(data.size())));
    check(GetLastError() == ERROR_SUCCESS, "Writing a device property");
  };
  write("HardwareID", REG_MULTI_SZ, descriptor.hardwareId);
  write("LocationInformation", REG_SZ, descriptor.location);
  write("FriendlyName", REG_SZ, descriptor.friendlyName);
  write("DeviceDesc", REG_SZ, descriptor.description);
}

std::string uniqueName() {
  static std::atomic<int> count;
  return "TavrinUsb" + std::to_string(GetCurrentProcessId()) + '_' + std::to_string(count++);
}

}  // namespace

UsbPort::UsbPort(const UsbDescriptor& descriptor) : mCable(openUsbDriver()) {
  UsbNames names;
  assign(names.device, descriptor.device);
  assign(names.instance, descriptor.instance);
  std::array<wchar_t, 1024> path{};
  request(kUsbAttach, std::as_bytes(std::span(&names, 1)), std::as_writable_bytes(std::span(path)));

  for (const wchar_t c : std::wstring_view(path.data())) {
    mPath += static_cast<char>(std::towlower(c));
  }
  mPath.at(1) = '\\';  // the kernel's "\??\" is a program's "\\?\"
  writeProperties(descriptor);
}

UsbPort::~UsbPort() {
  try {
    unplug();
  } catch (const std::exception&) {  // NOLINT(bugprone-empty-catch): closing the cable unplugs too
  }
}

void UsbPort::plugIn() {
  const std::scoped_lock lock(mPlugMutex);
  if (mPluggedIn) return;
  static std::once_flag once;
  std::call_once(once, &awaitNotifications);

  const NotificationListener arrival(DBT_DEVICEARRIVAL, mPath);
  request(kUsbPlugIn);
  mPluggedIn = true;
  if (!arrival.hearsItWithin(kNotificationTimeout)) throw std::runtime_error("No arrival notice");
}

void UsbPort::unplug() {
  const std::scoped_lock lock(mPlugMutex);
  if (!mPluggedIn) return;
  const NotificationListener removal(DBT_DEVICEREMOVECOMPLETE, mPath);
  request(kUsbUnplug);
  mPluggedIn = false;
  if (!removal.hearsItWithin(kNotificationTimeout)) throw std::runtime_error("No removal notice");
}

bool UsbPort::isPluggedIn() const {
  const std::scoped_lock lock(mPlugMutex);
  return mPluggedIn;
}

std::vector<std::uint8_t> UsbPort::receive() {
  std::vector<std::uint8_t> bytes(kReceiveCapacity);
  DWORD count = 0;
  if (!ReadFile(mCable.get(), bytes.data(), kReceiveCapacity, &count, nullptr)) return {};
  bytes.resize(count);
  return bytes;
}

void UsbPort::send(std::span<const std::uint8_t> bytes) {
  // It fails only when the device is unplugged, and then the bytes are meant to be lost.
  DWORD count = 0;
  WriteFile(mCable.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &count, nullptr);
}

void UsbPort::setDeviceId(std::string_view id) {
  assign(mBehaviour.deviceId, id);
  mBehaviour.deviceIdLength = static_cast<ULONG>(id.size());
  applyBehaviour();
}

// Wine ignores a driver's answer to an open, but a mailslot refuses one that doesn't share.
void UsbPort::setHeld(bool held) {
  const std::string name = uniqueName();
  if (held) {
    HANDLE mailslot = CreateMailslotA(("\\\\.\\mailslot\\" + name).c_str(), 0, 0, nullptr);
    check(mailslot != INVALID_HANDLE_VALUE, "Creating a mailslot");
    mMailslot.reset(mailslot);
  }
  assign(mBehaviour.redirect, held ? "\\Device\\MailSlot\\" + name : "");
  applyBehaviour();
}

void UsbPort::setAnswersEmptyReads(bool answers) {
  mBehaviour.answersEmptyReads = answers;
  applyBehaviour();
}

void UsbPort::refuseIdRequests(std::uint32_t count) {
  mBehaviour.firstAnsweredIdRequest = activity().idRequests + count;
  applyBehaviour();
}

UsbActivity UsbPort::activity() const {
  UsbActivity activity{};
  request(kUsbObserve, {}, std::as_writable_bytes(std::span(&activity, 1)));
  return activity;
}

// Wine loses notifications for a while after a process has first registered for them. This plugs
// a device in and out until one gets through. Having no hardware id, it passes for no printer.
void UsbPort::awaitNotifications() {
  const UsbPort dummy({.instance = uniqueName(), .hardwareId = ""});
  const NotificationListener removal(DBT_DEVICEREMOVECOMPLETE, dummy.path());
  const auto deadline = std::chrono::steady_clock::now() + kNotificationTimeout;
  do {
    if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("No notices at all");
    dummy.request(kUsbPlugIn);
    dummy.request(kUsbUnplug);
  } while (!removal.hearsItWithin(50ms));
}

void UsbPort::request(UsbRequest code, std::span<const std::byte> input,
                      std::span<std::byte> output) const {
  DWORD count = 0;
  check(DeviceIoControl(mCable.get(), code, const_cast<std::byte*>(input.data()),
                        static_cast<DWORD>(input.size()), output.data(),
                        static_cast<DWORD>(output.size()), &count, nullptr),
        "A request to the USB driver");
}

void UsbPort::applyBehaviour() { request(kUsbBehave, std::as_bytes(std::span(&mBehaviour, 1))); }

}  // namespace simulator
