// The owner of a thread, which tells it to stop and waits for its end.
#pragma once

#include <chrono>
#include <functional>

#include "platform/handle.h"

namespace tavrin {

// While the thread runs, this module stays loaded: a program that unloads it without having
// released its objects would otherwise leave the thread running in unmapped code.
//
// It can be stopped under the loader lock, as it is when a caller's DLL is unloaded and releases
// its objects. No thread can begin or end meanwhile, so only the body is awaited without a limit.
//
// One thread at a time may start and stop it.
class Thread {
 public:
  Thread() = default;
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;
  ~Thread() { stop(); }

  // False when the thread is started already or the system refuses another. An exception that
  // leaves the body ends the thread, not the program.
  bool start(std::function<void()> body, int priority = THREAD_PRIORITY_NORMAL);

  // From start until stop, whether or not the body has returned.
  bool isStarted() const noexcept { return static_cast<bool>(mThread); }

  // Signals and joins; the thread can then be started again. The thread itself can only signal.
  void stop() noexcept;

  // The two halves of stop, for an owner that has something to cancel when the thread is slow.
  void requestStop() noexcept;
  bool waitForEnd(std::chrono::milliseconds timeout) const noexcept;

  // Whether the calling thread has been told to stop, and the event that says so. A thread that
  // no Thread owns has no such event and is never told.
  static bool stopRequested() noexcept;
  static HANDLE stopEvent() noexcept;

 private:
  static DWORD WINAPI run(void* self) noexcept;
  bool waitForBody(DWORD timeout) const noexcept;

  Handle mStop;
  Handle mBegun;
  Handle mBodyEnded;
  std::function<void()> mBody;
  Handle mThread;
};

}  // namespace tavrin
