// The hidden window that tells a USBPrinter when printers come and go.
#pragma once

#include "link/usb/usb_printer.h"
#include "platform/thread.h"

namespace tavrin {

// The window lives on a thread of its own, as the caller's may never look at its messages. Should
// the system refuse the thread or the window, the printer works on without notifications.
class USBPrinterWnd {
 public:
  // Returns once the window is listening.
  explicit USBPrinterWnd(USBPrinter& printer);

 private:
  void listen();

  USBPrinter& mPrinter;
  Handle mInitDone;
  Thread mThread;  // last, so that it has ended before the rest goes
};

}  // namespace tavrin
