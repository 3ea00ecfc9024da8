#include "link/usb/usb_printer.h"

#include <windows.h>

// clang-format off: ntddpar.h builds on winioctl.h.
#include <winioctl.h>
#include <ntddpar.h>
// clang-format on

#include <algorithm>
#include <array>
#include <utility>

#include "core/error.h"
#include "core/text.h"
#include "link/usb/usb_enumeration.h"
#include "platform/handle.h"

namespace tavrin {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

constexpr milliseconds kControlTimeout = 60s;
constexpr milliseconds kPauseBeforeControl = 100ms;
constexpr milliseconds kPauseAfterRefusal = 500ms;
constexpr int kControlAttempts = 5;
// Between reads that a printer answers at once with no bytes, so that waiting costs no processor.
constexpr milliseconds kPauseAfterEmptyRead = 1ms;
constexpr milliseconds kPauseAfterNotification = 100ms;
constexpr std::size_t kDeviceIdCapacity = 1024;

DWORD toTimeout(milliseconds time) {
  return static_cast<DWORD>(std::clamp<milliseconds::rep>(time.count(), 0, INFINITE));
}

DWORD sizeOf(std::span<const std::uint8_t> bytes) { return static_cast<DWORD>(bytes.size()); }

Handle makeEvent() { return Handle(CreateEventA(nullptr, TRUE, FALSE, nullptr)); }

enum class Outcome { Done, Refused, Failed, TimedOut };

struct Completion {
  Outcome outcome;
  std::size_t count = 0;
};

}  // namespace

// An open handle. An operation shares in it, so that it can't be closed under a pending request.
class USBPrinter::Device {
 public:
  Device(const std::string& path, Sharing sharing, Watch watch)
      : mPath(toLower(path)),
        mWatch(watch),
        mFile(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                          sharing == Sharing::Shared ? FILE_SHARE_READ | FILE_SHARE_WRITE : 0,
                          nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr)) {}

  bool isUsable() const { return mFile && mCompleted && mCancelled && mClosed; }
  const std::string& path() const { return mPath; }
  bool isWatched() const { return mWatch == Watch::Yes; }

  void beginOperation() { ResetEvent(mCancelled.get()); }
  void cancelOperation() { SetEvent(mCancelled.get()); }
  void markClosed() { SetEvent(mClosed.get()); }

  // False as soon as the operation is cancelled or the device closed.
  bool pause(milliseconds time) const {
    const std::array events = {mCancelled.get(), mClosed.get()};
    return WaitForMultipleObjects(events.size(), events.data(), FALSE, toTimeout(time)) ==
           WAIT_TIMEOUT;
  }

  // Runs the overlapped request that `issue` starts. It is over when this returns.
  template <class Issue>
  Completion request(milliseconds timeout, Issue issue) {
    OVERLAPPED overlapped{.hEvent = mCompleted.get()};
    DWORD waited = WAIT_OBJECT_0;
    if (!issue(mFile.get(), &overlapped)) {
      if (GetLastError() != ERROR_IO_PENDING) return {Outcome::Refused};
      const std::array events = {mCompleted.get(), mCancelled.get(), mClosed.get()};
      waited = WaitForMultipleObjects(events.size(), events.data(), FALSE, toTimeout(timeout));
      if (waited != WAIT_OBJECT_0) CancelIoEx(mFile.get(), &overlapped);
    }

    // A request that completes while it is being cancelled has still moved its bytes.
    DWORD count = 0;
    if (GetOverlappedResult(mFile.get(), &overlapped, &count, TRUE)) return {Outcome::Done, count};
    return {waited == WAIT_TIMEOUT ? Outcome::TimedOut : Outcome::Failed};
  }

 private:
  const std::string mPath;  // in lower case
  const Watch mWatch;
  Handle mCompleted = makeEvent();
  Handle mCancelled = makeEvent();
  Handle mClosed = makeEvent();
  FileHandle mFile;
};

bool USBPrinter::open(const std::string& path, Sharing sharing, Watch watch) {
  if (path.empty()) return false;
  close();
  if (path.size() > kMaxUsbPathLength) return false;

  auto device = std::make_shared<Device>(path, sharing, watch);
  if (!device->isUsable()) return false;

  const std::scoped_lock lock(mMutex);
  if (device->isWatched()) {
    mSymbolicName = device->path();
    mConnectionState = ConnectionState::Connected;
  }
  mDevice = std::move(device);
  return true;
}

bool USBPrinter::isOpen() const {
  const std::scoped_lock lock(mMutex);
  return mDevice != nullptr;
}

void USBPrinter::close() { close(current()); }

Transfer USBPrinter::write(std::span<const std::uint8_t> bytes, milliseconds timeout) {
  const auto device = current();
  if (!device) return {.error = ErrorId::DeviceNotOpen};
  device->beginOperation();

  const auto [outcome, count] = device->request(timeout, [&](HANDLE file, OVERLAPPED* overlapped) {
    return WriteFile(file, bytes.data(), sizeOf(bytes), nullptr, overlapped);
  });
  return {count, outcome == Outcome::Done ? ErrorId::None : ErrorId::DeviceNotResponding};
}

Transfer USBPrinter::read(std::span<std::uint8_t> buffer, milliseconds timeout) {
  const auto device = current();
  if (!device) return {.error = ErrorId::DeviceNotOpen};
  device->beginOperation();

  std::size_t total = 0;
  auto deadline = Clock::now() + timeout;
  while (total < buffer.size()) {
    const auto missing = buffer.subspan(total);
    const auto timeLeft = std::chrono::ceil<milliseconds>(deadline - Clock::now());
    auto [outcome, count] = device->request(timeLeft, [&](HANDLE file, OVERLAPPED* overlapped) {
      return ReadFile(file, missing.data(), sizeOf(missing), nullptr, overlapped);
    });

    if (count > 0) {
      total += count;
      deadline = Clock::now() + timeout;
      continue;
    }
    // A printer with nothing to say may answer every request at once, with no bytes.
    if (outcome == Outcome::Done && Clock::now() >= deadline) outcome = Outcome::TimedOut;
    if (outcome == Outcome::TimedOut && total > 0) return {total, ErrorId::InsufficientData};
    if (outcome != Outcome::Done || !device->pause(kPauseAfterEmptyRead)) {
      return {total, ErrorId::DeviceNotResponding};
    }
  }
  return {total};
}

std::optional<std::size_t> USBPrinter::deviceIoControl(std::uint32_t code,
                                                       std::span<const std::uint8_t> input,
                                                       std::span<std::uint8_t> output) {
  const auto device = current();
  if (!device) return std::nullopt;
  device->beginOperation();

  const auto issue = [&](HANDLE file, OVERLAPPED* overlapped) {
    return DeviceIoControl(file, code, const_cast<std::uint8_t*>(input.data()), sizeOf(input),
                           output.data(), sizeOf(output), nullptr, overlapped);
  };
  for (int attempt = 1; device->pause(kPauseBeforeControl); ++attempt) {
    const auto [outcome, count] = device->request(kControlTimeout, issue);
    if (outcome == Outcome::Done) return count;
    if (outcome != Outcome::Refused || attempt == kControlAttempts) break;
    device->pause(kPauseAfterRefusal);
  }
  return std::nullopt;
}

void USBPrinter::cancelIo() {
  if (const auto device = current()) device->cancelOperation();
}

std::string USBPrinter::getDeviceIDString() {
  std::array<std::uint8_t, kDeviceIdCapacity> buffer{};
  const std::size_t count = deviceIoControl(IOCTL_PAR_QUERY_DEVICE_ID, {}, buffer).value_or(0);
  const std::string_view id = asText(buffer).substr(0, count);
  return std::string(id.substr(0, id.find('\0')));
}

void USBPrinter::onArrival(std::string_view path) {
  {
    const std::scoped_lock lock(mMutex);
    if (mSymbolicName.empty() || !toLower(path).starts_with(mSymbolicName)) return;
    mConnectionState = ConnectionState::Connected;
  }
  Sleep(toTimeout(kPauseAfterNotification));
}

void USBPrinter::onRemoval(std::string_view path) {
  const std::string gone = toLower(path);
  std::shared_ptr<Device> removed;
  {
    const std::scoped_lock lock(mMutex);
    const bool isWatched = mSymbolicName.starts_with(gone);
    if (isWatched) mConnectionState = ConnectionState::Disconnected;
    if (mDevice && mDevice->path().starts_with(gone)) removed = mDevice;
    if (!isWatched && !removed) return;
  }
  // The loss is logged only by someone who sees it while the device is still open.
  Sleep(toTimeout(kPauseAfterNotification));
  close(removed);
}

std::shared_ptr<USBPrinter::Device> USBPrinter::current() const {
  const std::scoped_lock lock(mMutex);
  return mDevice;
}

// Spares another device that has been opened meanwhile.
void USBPrinter::close(const std::shared_ptr<Device>& device) {
  const std::scoped_lock lock(mMutex);
  if (!device || device != mDevice) return;
  device->markClosed();
  mDevice.reset();
  if (device->isWatched()) mConnectionState = ConnectionState::Disconnected;
}

}  // namespace tavrin
