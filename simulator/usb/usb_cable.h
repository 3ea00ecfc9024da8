// Puts a simulated printer on USB. It may be on the network at the same time.
#pragma once

#include <string>
#include <thread>

#include "simulator/connection.h"
#include "simulator/printer.h"
#include "simulator/usb/usb_port.h"

namespace simulator {

// The printer sees one connection from plugging in to unplugging, however often hosts open and
// close the device. FaultKind::Cut unplugs it. Only the thread that owns the cable calls these.
class UsbCable {
 public:
  // Plugged in by the time it returns. The printer must outlive it. The instance names the device
  // in its path, by which printers are enumerated; empty stands for the serial number.
  explicit UsbCable(Printer& printer, const std::string& instance = {});
  ~UsbCable();

  // The device id is read from the printer anew at each plugging in.
  void plugIn();
  void unplug();

  // For its path, for holding it as another process would, and for what hosts are doing with it.
  UsbPort& port() { return mPort; }

 private:
  void serve(Connection& connection, const std::stop_token& stop);

  Printer& mPrinter;
  UsbPort mPort;
  std::jthread mThread;
};

}  // namespace simulator
