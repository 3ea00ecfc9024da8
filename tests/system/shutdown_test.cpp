// The ways in which a Job ends while its threads are at work.
#include <future>
#include <thread>

#include "simulator/usb/usb_cable.h"
#include "support/child_process.h"
#include "support/eventually.h"
#include "system/printer_fixture.h"
#include "system/thread_count.h"

namespace tavrin::test {
namespace {

using namespace std::chrono_literals;
using simulator::NetworkPrinter;
using Clock = std::chrono::steady_clock;

constexpr DWORD kExitCode = 42;

bool awaitFault(const simulator::Printer& printer) {
  return printer.waitUntil([](const State& state) { return state.faults.struck > 0; });
}

TEST(Shutdown, CloseReleaseAndAFailedOpenEndBothThreadsAtOnce) {
  const NetworkPrinter printer;
  create<IJob>(CLSID_Job);  // the first in a process leaves a thread of the system behind
  const int withoutJob = threadCount();
  const std::function<void(Client&)> endings[] = {
      [](Client& client) { EXPECT_TRUE(ok(client.job->Close())); },
      [](Client& client) { EXPECT_NE(outcome(client.open("127.0.0.1")), "S_OK"); },
      [](Client& client) { client.job.Reset(); }};

  // Waiting out the pause between two polls would take a second each time.
  Clock::duration spent{};
  for (int round = 0; round < 5; ++round) {
    for (const auto& end : endings) {
      Client client;
      const int closed = threadCount();
      ASSERT_TRUE(ok(client.open("127.0.0.1")));
      const auto start = Clock::now();
      end(client);
      spent += Clock::now() - start;
      ASSERT_TRUE(eventually([&] { return threadCount() <= closed; }));
    }
  }
  EXPECT_LT(spent, 10s);
  EXPECT_TRUE(eventually([&] { return threadCount() <= withoutJob; }));
}

TEST(Shutdown, CloseLetsAPollFinishItsExchange) {
  Rig rig;
  rig.printer.inject({.kind = FaultKind::Late, .delay = 1s});
  rig.quiet.reset();
  ASSERT_TRUE(awaitFault(rig.printer));
  ASSERT_TRUE(ok(rig.job->Close()));
  EXPECT_GE(Clock::now() - rig.printer.commands().at(0).arrival, 900ms);
}

TEST(Shutdown, CloseEndsAPollThatWaitsForABusyPrinterOrForALock) {
  Rig busy({.family = Family::Series9});
  busy.printer.inject({.kind = FaultKind::Busy,
                       .command = Code::GetStatus,
                       .subCommand = simulator::kMediaStatus,
                       .times = simulator::kAlways});
  busy.quiet.reset();
  ASSERT_TRUE(awaitFault(busy.printer));
  auto start = Clock::now();
  EXPECT_TRUE(ok(busy.job->Close()));
  EXPECT_LT(Clock::now() - start, 9s);

  // The poll keeps the device mutex while it waits for this one.
  const HeldMutex generalStatus(R"(Global\GeneralStatus)");
  Rig blocked({.address = "127.0.0.2"});
  blocked.quiet.reset();
  const Handle device(CreateMutexA(nullptr, FALSE, R"(Global\QLT-AtomicOperation-127.0.0.2)"));
  ASSERT_TRUE(eventually([&] {
    return WaitForSingleObject(device.get(), 0) == WAIT_TIMEOUT || !ReleaseMutex(device.get());
  }));
  start = Clock::now();
  EXPECT_TRUE(ok(blocked.job->Close()));
  EXPECT_LT(Clock::now() - start, 9s);
}

TEST(Shutdown, TheThreadsEndWithoutTheFinalMutex) {
  Rig rig;
  const int running = threadCount();
  std::promise<void> held;
  auto threadsEnded = std::async(std::launch::async, [&] {
    const HeldMutex final(R"(Global\QLT-AtomicOperation-Final)");
    held.set_value();
    // This thread has come, and those two go before the release's wait times out.
    return eventually([&] { return threadCount() < running; }, 25s);
  });
  held.get_future().wait();
  rig.job.Reset();
  EXPECT_TRUE(threadsEnded.get());
}

const ChildRole kCarelessCaller("careless-caller", [](Channel& parent) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  Client client;
  parent.send(outcome(client.open(parent.receive())));
  if (parent.receive() == "unload") {
    CoUninitialize();
    CoFreeAllLibraries();
    parent.send("unloaded");
    parent.receive();
  }
  ExitProcess(kExitCode);
});

TEST(Shutdown, AProcessMayExitInTheMiddleOfAPoll) {
  NetworkPrinter printer({.family = Family::Series9});
  const simulator::UsbCable cable(printer);
  for (const std::string& name : {printer.address(), printer.serial()}) {
    SCOPED_TRACE(name);
    printer.change([](State& state) { state.faults = {}; });
    printer.inject({.kind = FaultKind::Silent, .command = Code::GetCapabilities});
    ChildProcess child(kCarelessCaller);
    child.send(name);
    ASSERT_EQ(child.receive(), "S_OK");
    ASSERT_TRUE(awaitFault(printer));
    child.send("exit");
    EXPECT_EQ(child.wait(), kExitCode);
    EXPECT_TRUE(ok(Client().open(name)));  // though the poll died with the mutexes
  }
}

TEST(Shutdown, AProcessMayUnloadTheLibraryWithAJobOpen) {
  NetworkPrinter printer({.family = Family::Series9});
  ChildProcess child(kCarelessCaller);
  child.send(printer.address());
  ASSERT_EQ(child.receive(), "S_OK");
  child.send("unload");
  ASSERT_EQ(child.receive(), "unloaded");

  // The threads still have their code to run.
  printer.clearRecord();
  EXPECT_TRUE(printer.waitUntil([](auto& state) { return state.record.commands.size() >= 2; }));
  child.send("exit");
  EXPECT_EQ(child.wait(), kExitCode);
}

}  // namespace
}  // namespace tavrin::test
