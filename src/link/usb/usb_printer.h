// One USB printer-class device, read and written with time-outs.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "link/transfer.h"

namespace tavrin {

// One thread at a time opens and transfers. Any other may meanwhile close, cancel, or report an
// arrival or a removal, and never has to wait for a transfer to do so.
class USBPrinter {
 public:
  enum class Sharing { Exclusive, Shared };
  // A device that is opened only to be asked who it is isn't watched: the connection state goes on
  // following the removal and return of the one watched before.
  enum class Watch { Yes, No };

  USBPrinter() = default;
  USBPrinter(const USBPrinter&) = delete;
  USBPrinter& operator=(const USBPrinter&) = delete;

  // Closes the device that was open, unless the path is empty.
  bool open(const std::string& path, Sharing sharing, Watch watch = Watch::Yes);
  bool isOpen() const;
  // A transfer in progress fails, and the handle goes once it has.
  void close();

  // One request: a short write is not continued.
  Transfer write(std::span<const std::uint8_t> bytes, std::chrono::milliseconds timeout);
  // Fills the buffer. The time-out starts anew whenever bytes arrive.
  Transfer read(std::span<std::uint8_t> buffer, std::chrono::milliseconds timeout);
  // The size of the answer. A request that the driver refuses outright is tried five times.
  std::optional<std::size_t> deviceIoControl(std::uint32_t code,
                                             std::span<const std::uint8_t> input,
                                             std::span<std::uint8_t> output);
  // Fails the operation in progress, and no later one.
  void cancelIo();

  // The IEEE 1284 device id; empty when it can't be read.
  std::string getDeviceIDString();

  ConnectionState getConnectionState() const { return mConnectionState; }
  void setConnectionState(ConnectionState state) { mConnectionState = state; }

  // The state follows only the device that was watched last, even if it has been closed since. A
  // removal closes the open device if it is the one removed; an arrival doesn't open one.
  void onArrival(std::string_view path);
  void onRemoval(std::string_view path);

 private:
  class Device;

  std::shared_ptr<Device> current() const;
  void close(const std::shared_ptr<Device>& device);

  mutable std::mutex mMutex;  // for the next two; never held across a wait
  std::shared_ptr<Device> mDevice;
  // The watched path, in lower case, as notifications and enumeration differ in theirs.
  std::string mSymbolicName;
  std::atomic<ConnectionState> mConnectionState = ConnectionState::Disconnected;
};

}  // namespace tavrin
