// Everything that one conversation with one printer needs, and the locks around its use.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

#include "core/guarded.h"
#include "core/mutex.h"
#include "link/stream/enet_stream.h"
#include "link/stream/usb_stream.h"
#include "operations/helpers.h"

namespace tavrin {

// A Job owns one and shares it with the objects that it hands out. Whoever is inside a call holds
// it too, so it outlives a Job that is released during one of the call's waits.
struct Session {
  Session();

  bool isPrinterOpen() const;

  // Drops all that is cached of the printer that was open, but for its identity and keys.
  void forgetPrinter();

  JobVariables jobVars;
  ConfigurationVariables configVars;
  CapabilitiesVariables capVars;
  XMLJobControl xmlJobControl;
  XMLConfig xmlConfig;
  Helpers helpers{jobVars, configVars, capVars, xmlJobControl, xmlConfig};

  TVQWinUSBStream usbStream;
  TVQWinENETStream enetStream;
  TVQPrn usbPrinter{usbStream, configVars, jobVars, helpers};
  TVQPrn enetPrinter{enetStream, configVars, jobVars, helpers};

  // From Open to Close: one of the two above, and its serial number or its bare address. Calls
  // find theirs through `helpers`, which knows whether it was closed during one of their waits.
  std::atomic<TVQPrn*> printer = nullptr;
  Guarded<std::string> deviceName;
  // The active printer name as Open left it: it names the lock of the printer that the Job holds.
  // Close keeps it, for a reconnection's Open.
  Guarded<std::string> ownActivePrinterName;

  Mutex mutex;
};

// Keeps the Job's other threads out of its session. The named mutexes can't do that alone: their
// names change at Open and Close, and with what other Jobs of the process do.
class SessionLock {
 public:
  // Throws Error 65017 on time-out. There is nothing to lock for an object without a Job.
  explicit SessionLock(Session* session, std::chrono::milliseconds timeout = kLockTimeout);

 private:
  std::unique_lock<Mutex> mLock;
};

// That, and the two named mutexes that keep out every other user of the printer.
class DeviceLocks {
 public:
  explicit DeviceLocks(Session* session, std::chrono::milliseconds timeout = kLockTimeout);

 private:
  SessionLock mSession;
  MutexLock mPrinter;
  MutexLock mDevice;
};

}  // namespace tavrin
