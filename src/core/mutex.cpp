#include "core/mutex.h"

#include <fmt/core.h>
#include <sddl.h>

#include <array>

#include "core/error.h"
#include "platform/thread.h"

namespace tavrin {
namespace {

// Everyone may wait and release (SYNCHRONIZE | MUTEX_MODIFY_STATE); the system, the administrators
// and the creator have full control.
constexpr wchar_t kAccessList[] = L"D:(A;;0x100001;;;WD)(A;;GA;;;SY)(A;;GA;;;BA)(A;;GA;;;OW)";

}  // namespace

std::string printerMutexName(std::string_view printerName) {
  return fmt::format("Global\\<<<QLT-Mutex-{}>>>", printerName);
}

std::string deviceMutexName(std::string_view deviceName) {
  return fmt::format("Global\\QLT-AtomicOperation-{}", deviceName);
}

Mutex::Mutex() : mMutex(CreateMutexA(nullptr, FALSE, nullptr)) {}

Mutex::Mutex(std::string_view name) {
  LocalMemory<void> descriptor;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(kAccessList, SDDL_REVISION_1,
                                                            descriptor.put(), nullptr)) {
    return;
  }
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor.get(), FALSE};
  // Asking for no more than everyone is granted lets us open another user's mutex.
  mMutex.reset(
      CreateMutexExA(&attributes, std::string(name).c_str(), 0, SYNCHRONIZE | MUTEX_MODIFY_STATE));
  if (mMutex) SetLastError(ERROR_SUCCESS);
}

void Mutex::lock(std::chrono::milliseconds timeout) {
  Sleep(0);  // lets a waiter in when one thread locks in a tight loop
  const std::array handles = {mMutex.get(), Thread::stopEvent()};
  const DWORD result = WaitForMultipleObjects(handles[1] != nullptr ? 2 : 1, handles.data(), FALSE,
                                              static_cast<DWORD>(timeout.count()));
  if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED) return;

  SetLastError(ErrorId::NoExclusiveAccess);
  throw Error("QLT", ErrorId::NoExclusiveAccess);
}

void Mutex::unlock() noexcept {
  if (mMutex) ReleaseMutex(mMutex.get());
}

}  // namespace tavrin
