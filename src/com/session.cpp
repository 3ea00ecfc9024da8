#include "com/session.h"

#include "platform/uuid.h"

namespace tavrin {

Session::Session() : xmlJobControl(newUuid) {}

bool Session::isPrinterOpen() const {
  TVQPrn* current = printer;
  return current != nullptr && current->isOpen();
}

void Session::forgetPrinter() {
  printer = nullptr;
  helpers.forgetTVQPrn();
  jobVars.Reset();
  jobVars.availableCards.clear();
  configVars.forgetPrinter();
  capVars.ResetCapVars();
  xmlJobControl.CleanUp();
  xmlJobControl.setContactEncoderAvailable(false);
  xmlJobControl.setContactlessEncoderAvailable(false);
}

SessionLock::SessionLock(Session* session, std::chrono::milliseconds timeout) {
  if (session == nullptr) return;
  session->mutex.lock(timeout);
  mLock = std::unique_lock(session->mutex, std::adopt_lock);
}

DeviceLocks::DeviceLocks(Session* session, std::chrono::milliseconds timeout)
    : mSession(session, timeout),
      mPrinter(printerMutexName(TVQPrn::getActivePrinterName()), timeout),
      mDevice(deviceMutexName(session != nullptr ? session->deviceName.get() : ""), timeout) {}

}  // namespace tavrin
