#include "platform/thread.h"

#include <utility>

namespace tavrin {
namespace {

// A plain handle, as a thread_local with a destructor would keep the DLL loaded for ever.
thread_local HANDLE currentStopEvent = nullptr;

Library holdThisModule() {
  static const char anchor = 0;
  Library library;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, &anchor, library.put());
  return library;
}

}  // namespace

bool Thread::start(std::function<void()> body, int priority) {
  if (isStarted()) return false;

  mStop.reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  if (!mStop) return false;
  mBody = std::move(body);

  // Suspended, so that the body finds this object complete.
  mThread.reset(CreateThread(nullptr, 0, &run, this, CREATE_SUSPENDED, nullptr));
  if (!mThread) return false;
  mModule = holdThisModule();
  SetThreadPriority(mThread.get(), priority);
  ResumeThread(mThread.get());
  return true;
}

void Thread::stop() noexcept {
  if (!isStarted()) return;
  requestStop();
  if (stopEvent() == mStop.get()) return;

  // Also safe while the process exits: the system has ended the thread by then.
  WaitForSingleObject(mThread.get(), INFINITE);
  mThread.reset();
  mBody = nullptr;
  mStop.reset();
  mModule.reset();
}

void Thread::requestStop() noexcept {
  if (isStarted()) SetEvent(mStop.get());
}

bool Thread::waitForEnd(std::chrono::milliseconds timeout) const noexcept {
  return !isStarted() ||
         WaitForSingleObject(mThread.get(), static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0;
}

bool Thread::stopRequested() noexcept {
  return stopEvent() != nullptr && WaitForSingleObject(stopEvent(), 0) == WAIT_OBJECT_0;
}

HANDLE Thread::stopEvent() noexcept { return currentStopEvent; }

DWORD WINAPI Thread::run(void* self) noexcept {
  const auto& thread = *static_cast<Thread*>(self);
  currentStopEvent = thread.mStop.get();
  try {
    thread.mBody();
    return 0;
  } catch (...) {
    return 1;
  }
}

}  // namespace tavrin
