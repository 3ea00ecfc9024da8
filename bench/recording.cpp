#include "bench/recording.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

#include "support/import_patch.h"

namespace tavrin::bench {
namespace {

using enum Step::Kind;

// These outlive a recording, as a thread of the library may still be inside one of the taps.
std::mutex gMutex;
std::condition_variable gGrown;
Recording gSteps;

void note(Step step) {
  const DWORD lastError = GetLastError();
  {
    const std::scoped_lock lock(gMutex);
    gSteps.push_back(std::move(step));
    gGrown.notify_all();
  }
  SetLastError(lastError);
}

void noteReceived(DWORD count) {
  if (count > 0) note({.kind = Receive, .size = count});
}

int WSAAPI tapConnect(SOCKET socket, const sockaddr* address, int size) {
  note({.kind = Connect, .address = SocketAddress(address, size)});
  return connect(socket, address, size);
}

int WSAAPI tapSend(SOCKET socket, const char* bytes, int size, int flags) {
  const int count = send(socket, bytes, size, flags);
  if (count > 0) note({.kind = Send, .bytes = {bytes, bytes + count}});
  return count;
}

int WSAAPI tapReceive(SOCKET socket, WSABUF* buffers, DWORD bufferCount, DWORD* count, DWORD* flags,
                      WSAOVERLAPPED* overlapped, LPWSAOVERLAPPED_COMPLETION_ROUTINE routine) {
  const int result = WSARecv(socket, buffers, bufferCount, count, flags, overlapped, routine);
  if (result == 0) noteReceived(*count);
  return result;
}

BOOL WSAAPI tapLateReceive(SOCKET socket, WSAOVERLAPPED* overlapped, DWORD* count, BOOL wait,
                           DWORD* flags) {
  const BOOL succeeded = WSAGetOverlappedResult(socket, overlapped, count, wait, flags);
  if (succeeded) noteReceived(*count);
  return succeeded;
}

int WSAAPI tapClose(SOCKET socket) {
  note({.kind = Close});
  return closesocket(socket);
}

void WINAPI tapSleep(DWORD milliseconds) {
  if (milliseconds > 0) note({.kind = Pause, .milliseconds = milliseconds});
  Sleep(milliseconds);
}

class Taps {
 public:
  Taps() {
    const std::scoped_lock lock(gMutex);
    gSteps.clear();
  }

 private:
  HMODULE mLibrary = GetModuleHandleA("TavrinPrinter.dll");
  ImportPatch mConnect{mLibrary, "connect", tapConnect};
  ImportPatch mSend{mLibrary, "send", tapSend};
  ImportPatch mReceive{mLibrary, "WSARecv", tapReceive};
  ImportPatch mLateReceive{mLibrary, "WSAGetOverlappedResult", tapLateReceive};
  ImportPatch mClose{mLibrary, "closesocket", tapClose};
  ImportPatch mSleep{mLibrary, "Sleep", tapSleep};
};

}  // namespace

Recording recordCalls(const std::function<void()>& work) {
  const Taps taps;
  work();

  const std::scoped_lock lock(gMutex);
  Recording recording;
  for (Step& step : std::exchange(gSteps, {})) {
    if (step.thread != GetCurrentThreadId()) continue;
    // How a reply fell into pieces is chance, or the library's way of reading it.
    if (step.kind == Receive && !recording.empty() && recording.back().kind == Receive) {
      recording.back().size += step.size;
    } else {
      recording.push_back(std::move(step));
    }
  }
  return recording;
}

Recording recordPolls(int count) {
  const Taps taps;
  std::unique_lock lock(gMutex);
  const auto hasAll = [count] {
    gSteps.erase(gSteps.begin(), std::ranges::find(gSteps, Connect, &Step::kind));
    return std::ranges::count(gSteps, Close, &Step::kind) >= count;
  };
  if (!gGrown.wait_for(lock, std::chrono::minutes(1), hasAll)) {
    throw std::runtime_error("The printer isn't polled");
  }
  return std::exchange(gSteps, {});
}

}  // namespace tavrin::bench
