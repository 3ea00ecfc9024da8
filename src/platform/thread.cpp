#include "platform/thread.h"

#include <array>
#include <utility>

#include "platform/module.h"

namespace tavrin {
namespace {

// For the system to begin or to end a thread, which it does at once unless the loader lock is held.
constexpr DWORD kLoaderPatienceMs = 1500;

// A plain handle, as a thread_local with a destructor would keep the DLL loaded for ever.
thread_local HANDLE currentStopEvent = nullptr;

Handle makeEvent() { return Handle(CreateEventA(nullptr, TRUE, FALSE, nullptr)); }

Library holdThisModule() {
  static const char anchor = 0;
  Library library;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, &anchor, library.put());
  return library;
}

}  // namespace

bool Thread::start(std::function<void()> body, int priority) {
  if (isStarted()) return false;

  mStop = makeEvent();
  mBegun = makeEvent();
  mBodyEnded = makeEvent();
  Library module = holdThisModule();
  if (!mStop || !mBegun || !mBodyEnded || !module) return false;
  mBody = std::move(body);

  // Suspended, so that the body finds this object complete.
  mThread.reset(CreateThread(nullptr, 0, &run, this, CREATE_SUSPENDED, nullptr));
  if (!mThread) return false;
  module.release();  // the thread frees it as it ends
  SetThreadPriority(mThread.get(), priority);
  ResumeThread(mThread.get());
  WaitForSingleObject(mBegun.get(), kLoaderPatienceMs);
  return true;
}

void Thread::stop() noexcept {
  if (!isStarted()) return;
  requestStop();
  if (stopEvent() == mStop.get()) return;

  waitForBody(INFINITE);
  WaitForSingleObject(mThread.get(), kLoaderPatienceMs);
  mThread.reset();
  mBody = nullptr;
  mStop.reset();
  mBegun.reset();
  mBodyEnded.reset();
}

void Thread::requestStop() noexcept {
  if (isStarted()) SetEvent(mStop.get());
}

bool Thread::waitForEnd(std::chrono::milliseconds timeout) const noexcept {
  return !isStarted() || waitForBody(static_cast<DWORD>(timeout.count()));
}

// While the process exits, the system has ended the thread in the middle of its body.
bool Thread::waitForBody(DWORD timeout) const noexcept {
  const std::array ends = {mBodyEnded.get(), mThread.get()};
  return WaitForMultipleObjects(ends.size(), ends.data(), FALSE, timeout) != WAIT_TIMEOUT;
}

bool Thread::stopRequested() noexcept {
  return stopEvent() != nullptr && WaitForSingleObject(stopEvent(), 0) == WAIT_OBJECT_0;
}

HANDLE Thread::stopEvent() noexcept { return currentStopEvent; }

DWORD WINAPI Thread::run(void* self) noexcept {
  const auto& thread = *static_cast<Thread*>(self);
  currentStopEvent = thread.mStop.get();
  SetEvent(thread.mBegun.get());
  DWORD exitCode = 0;
  try {
    thread.mBody();
  } catch (...) {
    exitCode = 1;
  }
  SetEvent(thread.mBodyEnded.get());  // the owner may go now
  FreeLibraryAndExitThread(thisModule(), exitCode);
}

}  // namespace tavrin
