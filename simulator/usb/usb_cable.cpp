#include "simulator/usb/usb_cable.h"

#include <memory>
#include <thread>

namespace simulator {
namespace {

// It polls, as a wait on the token uses a std::stop_callback, which can hang with this compiler.
void sleepUnlessStopped(std::chrono::milliseconds time, const std::stop_token& stop) {
  const auto end = std::chrono::steady_clock::now() + time;
  while (!stop.stop_requested() && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

UsbCable::UsbCable(Printer& printer, const std::string& instance)
    : mPrinter(printer),
      mPort({.instance = instance.empty() ? printer.serial() : instance,
             .description = "USB Printing Support"}) {
  plugIn();
}

UsbCable::~UsbCable() { unplug(); }

void UsbCable::plugIn() {
  if (mPort.isPluggedIn()) return;
  mThread = {};  // a cut has left it to end
  auto connection = std::make_unique<Connection>(mPrinter, Transport::Usb);
  mPort.setDeviceId(mPrinter.deviceId());
  mPort.plugIn();
  mThread = std::jthread([this, connection = std::move(connection)](const std::stop_token& stop) {
    serve(*connection, stop);
  });
}

void UsbCable::unplug() {
  mPort.unplug();
  mThread = {};
}

void UsbCable::serve(Connection& connection, const std::stop_token& stop) {
  for (Bytes bytes = mPort.receive(); !bytes.empty(); bytes = mPort.receive()) {
    for (const Output& output : connection.receive(bytes)) {
      if (output.delay.count() > 0) sleepUnlessStopped(output.delay, stop);
      if (!output.bytes.empty()) mPort.send(output.bytes);
      if (output.then == Output::Then::Cut) return mPort.unplug();
    }
  }
}

}  // namespace simulator
