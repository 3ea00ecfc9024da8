// A DLL with a busy thread, for the tests of unloading and of the program's exit.
#include "platform/thread.h"
#include "platform/wait.h"

namespace {

tavrin::Thread thread;

}  // namespace

extern "C" __declspec(dllexport) void startThread() {
  thread.start([] {
    while (tavrin::wait(std::chrono::milliseconds(1))) {
    }
  });
}

extern "C" __declspec(dllexport) void stopThread() { thread.stop(); }
