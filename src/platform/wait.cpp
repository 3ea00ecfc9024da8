#include "platform/wait.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/thread.h"

namespace tavrin {
namespace {

using std::chrono::milliseconds;

class MessagePump {
 public:
  MessagePump() = default;
  MessagePump(const MessagePump&) = delete;
  MessagePump& operator=(const MessagePump&) = delete;

  // A request to quit is meant for the program's own message loop.
  ~MessagePump() {
    if (mExitCode) PostQuitMessage(*mExitCode);
  }

  void dispatchWaiting() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        mExitCode = static_cast<int>(message.wParam);
      } else {
        DispatchMessageW(&message);
      }
    }
  }

 private:
  std::optional<int> mExitCode;
};

// Unnamed: waits that shared a timer would re-arm it for each other.
Handle startTimer(milliseconds duration) {
  Handle timer(CreateWaitableTimerA(nullptr, TRUE, nullptr));
  const LARGE_INTEGER due{.QuadPart = -duration.count() * 10'000};  // relative, in 100 ns
  if (timer && !SetWaitableTimer(timer.get(), &due, 0, nullptr, nullptr, FALSE)) timer.reset();
  return timer;
}

bool pumpUntil(HANDLE timer) {
  const std::array<HANDLE, 2> handles = {timer, Thread::stopEvent()};
  const DWORD count = handles[1] != nullptr ? 2 : 1;
  MessagePump pump;
  DWORD outcome = 0;
  do {
    pump.dispatchWaiting();
    outcome = MsgWaitForMultipleObjects(count, handles.data(), FALSE, INFINITE, QS_ALLINPUT);
  } while (outcome == WAIT_OBJECT_0 + count);
  return outcome != WAIT_FAILED;
}

void sleep(milliseconds duration) {
  const auto time = static_cast<DWORD>(duration.count());
  if (HANDLE stop = Thread::stopEvent()) {
    WaitForSingleObject(stop, time);
  } else {
    Sleep(time);
  }
}

}  // namespace

bool wait(milliseconds duration) {
  duration = std::max(duration, milliseconds::zero());
  const Handle timer = startTimer(duration);
  if (!timer || !pumpUntil(timer.get())) sleep(duration);
  return !Thread::stopRequested();
}

}  // namespace tavrin
