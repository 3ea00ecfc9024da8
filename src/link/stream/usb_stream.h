// The stream over a USB printer.
#pragma once

#include "link/stream/device_io_stream.h"
#include "link/usb/usb_enumeration.h"
#include "link/usb/usb_printer.h"
#include "link/usb/usb_printer_wnd.h"

namespace tavrin {

// It notices by itself when the printer that it opened last, probes aside, is unplugged, and then
// closes. When that printer is back the state is Connected, but reopening is left to the owner.
class TVQWinUSBStream final : public DeviceIOStream {
 public:
  InterfaceType getInterfaceType() const override { return InterfaceType::Usb; }

  std::vector<DeviceAddress> enumerateDevices() override;

  bool open(const DeviceAddress& address) override { return open(address, USBPrinter::Watch::Yes); }
  bool probe(const DeviceAddress& address) override { return open(address, USBPrinter::Watch::No); }
  bool isOpen() const override { return mPrinter.isOpen(); }
  void close() override { mPrinter.close(); }

  Transfer write(std::span<const std::uint8_t> bytes) override;
  Transfer read(std::span<std::uint8_t> buffer) override;
  Transfer readLeftovers(std::span<std::uint8_t> buffer) override;
  void cancelIo() override { mPrinter.cancelIo(); }

  ConnectionState getConnectionState() const override { return mPrinter.getConnectionState(); }
  void setConnectionState(ConnectionState state) override { mPrinter.setConnectionState(state); }

  DeviceIdentity getIdentity() override;
  std::string getDeviceIdString() { return mPrinter.getDeviceIDString(); }

  // 0 while closed, and for a printer that the last enumeration didn't find.
  std::uint32_t getVendorId() const { return isOpen() ? mVidPid.vendorId : 0; }
  std::uint32_t getProductId() const { return isOpen() ? mVidPid.productId : 0; }

 private:
  bool open(const DeviceAddress& address, USBPrinter::Watch watch);

  USBPrinter mPrinter;
  USBPrinterWnd mWindow{mPrinter};
  std::vector<USBDeviceRecord> mDevices;
  VidPid mVidPid;
  DeviceIdentity mIdentity;
};

}  // namespace tavrin
