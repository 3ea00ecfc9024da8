// The device's end of a USB cable: a printer-class device with nothing behind it but its owner.
#pragma once

#include <windows.h>

#include <winioctl.h>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "simulator/usb/driver_interface.h"
#include "simulator/usb/win32.h"

namespace simulator {

// What Windows knows of a device. An empty property is absent.
struct UsbDescriptor {
  std::string instance;  // part of the path; no two ports on a machine may share it
  std::string device = "USB\\VID_1234&PID_00AB";
  std::string hardwareId = "USB\\VID_1234&PID_00AB&REV_0100";
  std::string location;
  std::string friendlyName;
  std::string description;
};

// Every process of the machine sees the device. It starts unplugged. One thread may receive,
// send and unplug while another does the rest. Whatever goes wrong with the simulation itself is
// thrown.
class UsbPort {
 public:
  explicit UsbPort(const UsbDescriptor& descriptor);
  UsbPort(const UsbPort&) = delete;
  UsbPort& operator=(const UsbPort&) = delete;
  ~UsbPort();

  // The device-interface path, in lower case as enumeration gives it.
  const std::string& path() const { return mPath; }

  // These return once every window of this process has dealt with the notification.
  void plugIn();
  void unplug();
  bool isPluggedIn() const;

  // Waits for the host's next write, which is pending until then. Empty when unplugged.
  std::vector<std::uint8_t> receive();
  // One transfer to the host, kept until it is read or the device is unplugged.
  void send(std::span<const std::uint8_t> bytes);

  void setDeviceId(std::string_view id);
  // As if another process had it open: an exclusive open fails with a sharing violation. A real
  // second open succeeds under Wine, and gets a handle on which every request fails.
  void setHeld(bool held);
  // With nothing to say, answer each read at once with no bytes.
  void setAnswersEmptyReads(bool answers);
  void refuseIdRequests(std::uint32_t count);

  UsbActivity activity() const;

 private:
  static void awaitNotifications();

  void request(UsbRequest code, std::span<const std::byte> input = {},
               std::span<std::byte> output = {}) const;
  void applyBehaviour();

  OwnedHandle mCable;
  OwnedHandle mMailslot;
  std::string mPath;
  UsbBehaviour mBehaviour{};
  mutable std::mutex mPlugMutex;
  bool mPluggedIn = false;
};

}  // namespace simulator
