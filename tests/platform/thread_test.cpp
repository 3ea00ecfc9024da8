/*
 * Runs Thread and wait against the real Windows loader and message queue. The thread tests pair
 * start with stop or waitForEnd and check that stop cuts a long wait short, that a running body
 * keeps its DLL loaded and that the process can still exit. The wait tests check that messages are
 * dispatched meanwhile and that a quit request survives.
 */
#include "platform/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>

#include "platform/wait.h"

namespace tavrin {
namespace {

using namespace std::chrono_literals;

constexpr const char* kHost = "thread_host.dll";

void call(HMODULE library, const char* function) {
  reinterpret_cast<void (*)()>(GetProcAddress(library, function))();
}

TEST(Thread, EndsItsWaitWhenStoppedHoweverSoon) {
  Thread thread;
  std::atomic<int> interrupted = 0;
  for (int round = 0; round < 50; ++round) {
    ASSERT_TRUE(thread.start([&] { interrupted += wait(1h) ? 0 : 1; }));
    // Odd rounds stop straight after start, perhaps before the body runs; even rounds give it 5 ms
    // to reach its wait.
    if (round % 2 == 0) {
      EXPECT_FALSE(thread.waitForEnd(5ms));
    }
    EXPECT_FALSE(thread.start([] {}));
    thread.stop();
  }
  EXPECT_EQ(interrupted, 50);
  EXPECT_FALSE(Thread::stopRequested());
}

TEST(Thread, SurvivesStoppingItselfAndThrowing) {
  Thread thread;
  std::atomic<bool> told = false;
  thread.start([&] {
    thread.stop();
    told = Thread::stopRequested();
    throw std::runtime_error("unhandled");
  });
  EXPECT_TRUE(thread.waitForEnd(60s));
  EXPECT_TRUE(told);
}

TEST(Thread, KeepsItsModuleLoadedWhileItRuns) {
  // The temporary Library dies with this statement, so afterwards the running thread must be what
  // holds the DLL.
  call(Library(LoadLibraryA(kHost)).get(), "startThread");
  ASSERT_NE(GetModuleHandleA(kHost), nullptr);

  call(Library(LoadLibraryA(kHost)).get(), "stopThread");
  EXPECT_EQ(GetModuleHandleA(kHost), nullptr);
}

TEST(Thread, LetsTheProgramExit) {
  const auto exitWithThread = [] {
    call(LoadLibraryA(kHost), "startThread");
    std::exit(7);
  };
  EXPECT_EXIT(exitWithThread(), testing::ExitedWithCode(7), "");
}

TEST(Wait, DispatchesMessagesAndStillLastsItsTime) {
  static int ticks = 0;
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {
    ++ticks;
    wait(0ms);  // as a call that re-enters might
  });
  for (int attempt = 0; attempt < 50 && ticks == 0; ++attempt) {
    const auto start = std::chrono::steady_clock::now();
    // Ticks come every 50 ms and call wait again, yet they must not cut the outer 200 ms short.
    EXPECT_TRUE(wait(200ms));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 180ms);
  }
  KillTimer(nullptr, timer);
  EXPECT_GT(ticks, 0);
}

TEST(Wait, LeavesARequestToQuitToTheProgram) {
  PostQuitMessage(3);
  wait(1ms);
  MSG message{};
  // Taking the message out also keeps it from reaching later tests on this thread.
  ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(message.wParam, 3u);
}

}  // namespace
}  // namespace tavrin
