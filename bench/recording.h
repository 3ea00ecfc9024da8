// What the library does on the network, taken down from its own calls to Windows.
#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "platform/socket.h"
#include "simulator/bytes.h"

namespace tavrin::bench {

using Clock = std::chrono::steady_clock;

struct Step {
  enum class Kind { Connect, Send, Receive, Pause, Close };

  Kind kind;
  SocketAddress address;   // of a Connect
  simulator::Bytes bytes;  // of a Send, which is one write
  std::size_t size = 0;    // of a Receive, which is all that is read until the next step
  DWORD milliseconds = 0;  // of a Pause
  Clock::time_point time = Clock::now();
  DWORD thread = GetCurrentThreadId();
};

using Recording = std::vector<Step>;

// What the calling thread does during the work. The library must be loaded.
Recording recordCalls(const std::function<void()>& work);

// The polls that follow Open come faster, and read more, than those of an idle printer.
inline constexpr int kPollsUntilIdle = 8;

// The next polls of the library's background thread, from the first Connect to the last Close.
Recording recordPolls(int count);

}  // namespace tavrin::bench
