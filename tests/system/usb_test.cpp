#include <thread>

#include "simulator/usb/usb_cable.h"
#include "support/child_process.h"
#include "support/event_capture.h"
#include "support/eventually.h"
#include "system/printer_fixture.h"
#include "system/thread_count.h"

namespace tavrin::test {
namespace {

using namespace std::chrono_literals;
using simulator::NetworkPrinter;
using simulator::Printer;
using simulator::UsbCable;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
using Clock = std::chrono::steady_clock;

constexpr char kSerial[] = "Q7A123400567";
constexpr char kDeviceMutex[] = R"(Global\QLT-AtomicOperation-Q7A123400567)";
constexpr DWORD kReconnected = 0xC000'0000;
constexpr DWORD kNotResponding = 0xC000'FDEC;

struct UsbPrinter {
  Printer printer;
  UsbCable cable{printer};
};

// A client that has opened a printer on USB. Its polls are running.
struct UsbRig : UsbPrinter, Client {
  explicit UsbRig(Family family = Family::Series7) : UsbPrinter{Printer(family)} {
    EXPECT_TRUE(ok(open(printer.serial())));
  }

  // Returns when the Job has begun to reconnect.
  void replug() {
    cable.unplug();
    cable.plugIn();
    events.waitFor(kReconnected);
  }

  Texts eventsOfType(WORD type) const {
    Texts inserts;
    for (const EventRecord& record : events.records()) {
      if (record.type == type) inserts.push_back(record.inserts.at(0));
    }
    return inserts;
  }

  EventCapture events{GetModuleHandleA("TavrinPrinter.dll")};
};

void expectToPrint(Client& client, const Printer& printer, const Bytes& image = bitmap(24)) {
  const size_t jobs = printer.jobs().size();
  ASSERT_TRUE(ok(client.addLayer(Front, Color, image)));
  ASSERT_TRUE(ok(client.print()));
  ASSERT_EQ(printer.jobs().size(), jobs + 1);
  const std::vector<simulator::Image> images = printer.jobs().back().images;
  ASSERT_EQ(images.size(), 1U);
  EXPECT_TRUE(images[0].data == image);
}

// Opens the printer that it is told, and prints on it when it is told again.
const ChildRole kHolder("usb-holder", [](Channel& parent) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  Client client;
  parent.send(outcome(client.open(parent.receive())));
  parent.receive();
  client.addLayer(Front, Color, bitmap(24));
  parent.send(outcome(client.print()));
});

// The device path without its \\?\, as the lock of every call on that printer names it.
std::string lockOf(UsbPrinter& usb) {
  return "Global\\<<<QLT-Mutex-" + usb.cable.port().path().substr(4) + ">>>";
}

// Holds the named mutex that it is told until it is told again, as a program busy with a printer.
const ChildRole kLockHolder("lock-holder", [](Channel& parent) {
  const HeldMutex held(parent.receive());
  parent.send("held");
  parent.receive();
});

TEST(Usb, ListsTwoPrintersAndOpensOneWhileAnotherProcessHoldsTheOther) {
  UsbPrinter first{Printer(Family::Series9)};
  UsbPrinter second{Printer(Family::Series7)};
  Client client;
  _variant_t list;
  ASSERT_TRUE(ok(client.job->GetPrinters(USB, &list)));
  EXPECT_THAT(textsOf(list), testing::UnorderedElementsAre("Q9A123400567", kSerial));

  // Either way round, as only one of them is met first.
  for (const auto& [held, free] : {std::pair(&first, &second), std::pair(&second, &first)}) {
    ChildProcess holder(kHolder);
    holder.send(held->printer.serial());
    ASSERT_EQ(holder.receive(), "S_OK");
    held->cable.port().setHeld(true);  // Wine doesn't refuse a second open by itself

    EXPECT_EQ(outcome(client.open(held->printer.serial())),
              failure("Open", 65003, "SDK: Device not available.\r\n"));
    ASSERT_TRUE(ok(client.open(free->printer.serial())));
    expectToPrint(client, free->printer);
    ASSERT_TRUE(ok(client.job->Close()));

    holder.send("print");
    EXPECT_EQ(holder.receive(), "S_OK");
    EXPECT_EQ(holder.wait(), 0U);
    held->cable.port().setHeld(false);
  }
}

TEST(Usb, ACardArrivesByteForByteAsItDoesOnTheNetwork) {
  const Bytes colour = bitmap(24, 1024, 648);  // several packets
  const Bytes black = bitmap(1, 1024, 648, 2);
  const auto print = [&](Client& client) {
    ASSERT_TRUE(ok(client.addLayer(Front, Color, colour)));
    ASSERT_TRUE(ok(client.addLayer(Back, MonoK, black)));
    ASSERT_TRUE(ok(client.print()));
  };
  UsbRig usb;
  print(usb);
  Rig network({.family = Family::Series7});
  print(network);

  ASSERT_EQ(usb.printer.jobs().size(), 1U);
  const simulator::Job job = usb.printer.jobs().front();
  ASSERT_EQ(job.images.size(), 2U);
  EXPECT_TRUE(job.images[0].data == colour);
  EXPECT_TRUE(job.images[1].data == black);
  EXPECT_EQ(withoutJobNumber(job.document), withoutJobNumber(network.lastJob().document));
}

TEST(Usb, AListingClosesTheOpenPrinterAndEndsItsThreads) {
  UsbRig rig;
  const int running = threadCount();
  _variant_t list;
  EXPECT_EQ(outcome(rig.job->GetPrinters(USB, &list)),
            failure("GetPrinters", 65002, "SDK: Device already open.\r\n"));
  EXPECT_FALSE(rig.isOpen());
  EXPECT_TRUE(eventually([&] { return threadCount() <= running - 2; }));
  EXPECT_TRUE(ok(rig.open(kSerial)));
}

TEST(Reconnection, AJobThatIsCutOffFailsAndTheNextPrintsOnceThePrinterIsBack) {
  UsbRig rig;
  for (int round = 0; round < 2; ++round) {
    rig.printer.inject({.kind = FaultKind::Cut, .command = Code::WriteData, .skip = 1});
    ASSERT_TRUE(ok(rig.addLayer(Front, Color, bitmap(24, 1024, 648))));
    EXPECT_EQ(outcome(rig.print()),
              failure("PrintGraphicsLayers", 65004, "SDK: Device not responding.\r\n"));
    ASSERT_TRUE(eventually([&] { return !rig.isOpen(); }));
    EXPECT_EQ(outcome(rig.print()), notOpen("PrintGraphicsLayers"));

    rig.events.clear();
    rig.cable.plugIn();
    rig.events.waitFor(kReconnected);
    expectToPrint(rig, rig.printer, bitmap(24, 8, 8, 2));
    EXPECT_THAT(rig.eventsOfType(EVENTLOG_INFORMATION_TYPE),
                ElementsAre("Device (Q7A123400567) has been reconnected.\r\nError (0) -"));
  }
  EXPECT_EQ(rig.printer.jobs().size(), 2U);

  rig.printer.clearRecord();  // and it is polled again
  EXPECT_TRUE(rig.printer.waitUntil([](auto& state) { return !state.record.commands.empty(); }));
}

// Only while the device is still open, which it is for a moment that a busy machine can miss.
TEST(Reconnection, ALossIsRecordedAsAWarning) {
  UsbRig rig;
  ASSERT_TRUE(eventually([&] {
    rig.events.clear();
    rig.replug();
    EXPECT_TRUE(ok(rig.job->ClearGraphicsLayers()));  // waits for the reconnection to end
    return !rig.eventsOfType(EVENTLOG_WARNING_TYPE).empty();
  }));
  EXPECT_EQ(rig.events.records().front().id, kNotResponding);
  EXPECT_THAT(rig.eventsOfType(EVENTLOG_WARNING_TYPE),
              ElementsAre("Device (Q7A123400567) has been disconnected or powered off.\r\n"
                          "Error (65004) -"));
}

TEST(Reconnection, AFailedReopenIsReportedAsOpensAndLeavesTheJobToTheCaller) {
  UsbRig rig;
  const int running = threadCount();
  rig.cable.unplug();
  rig.printer.inject({.kind = FaultKind::PrinterError, .command = Code::GetStatus});
  rig.cable.plugIn();
  rig.events.waitFor(0xC000'0000 + 3008);

  EXPECT_THAT(rig.eventsOfType(EVENTLOG_ERROR_TYPE),
              ElementsAre("Device: Q7A123400567\r\nOpen Failed (3008) - "));
  EXPECT_TRUE(eventually([&] { return threadCount() <= running - 2; }));
  EXPECT_FALSE(rig.isOpen());
  ASSERT_TRUE(ok(rig.open(kSerial)));
  expectToPrint(rig, rig.printer);
}

// A printer picker lists the printers again while one is unplugged. The listing opens each of the
// others for a moment, even one that it doesn't name.
TEST(Reconnection, IsLeftToTheJobByAListingWhileThePrinterIsAway) {
  for (const bool isCardPrinter : {true, false}) {
    for (const bool otherComesAndGoes : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << "card printer " << isCardPrinter << ", comes and goes " << otherComesAndGoes);
      UsbRig rig;
      UsbPrinter other{Printer(Family::Series9)};
      if (!isCardPrinter) {
        other.printer.change(
            [](State& state) { state.identity.deviceIdOverride = "MFG:Maker;MDL:Office Laser;"; });
        other.cable.unplug();
        other.cable.plugIn();
      }
      rig.cable.unplug();
      _variant_t list;
      ASSERT_TRUE(ok(rig.job->GetPrinters(USB, &list)));
      EXPECT_EQ(textsOf(list), isCardPrinter ? Texts{"Q9A123400567"} : Texts{});

      rig.events.clear();
      if (otherComesAndGoes) {
        other.cable.unplug();
        other.cable.plugIn();
        std::this_thread::sleep_for(2s);  // the Job looks every half second
        EXPECT_THAT(rig.eventsOfType(EVENTLOG_INFORMATION_TYPE), IsEmpty());
        EXPECT_THAT(rig.eventsOfType(EVENTLOG_ERROR_TYPE), IsEmpty());
      }
      rig.cable.plugIn();
      rig.events.waitFor(kReconnected);
      expectToPrint(rig, rig.printer);
      EXPECT_THAT(rig.eventsOfType(EVENTLOG_INFORMATION_TYPE),
                  ElementsAre("Device (Q7A123400567) has been reconnected.\r\nError (0) -"));
      EXPECT_THAT(rig.eventsOfType(EVENTLOG_ERROR_TYPE), IsEmpty());
    }
  }
}

// A listing names the locks after each printer that it probes, and the Job's own printer must not
// wait for another program that is busy with one of those.
TEST(Reconnection, LocksItsOwnPrinterThoughAListingMetABusyOne) {
  UsbRig rig;
  UsbPrinter other{Printer(Family::Series9)};
  const std::string otherLock = lockOf(other);
  rig.cable.unplug();
  ASSERT_FALSE(rig.isOpen());  // so that no printer of the process is open while it lists
  {
    // The listing's two tries fail at once, as they would after thirty seconds each.
    const Handle blocker = blockMutex(otherLock);
    _variant_t list;
    ASSERT_TRUE(ok(rig.job->GetPrinters(USB, &list)));
    EXPECT_THAT(textsOf(list), IsEmpty());
  }
  ChildProcess holder(kLockHolder);
  holder.send(otherLock);
  ASSERT_EQ(holder.receive(), "held");

  rig.events.clear();
  rig.cable.plugIn();
  rig.events.waitFor(kReconnected);
  expectToPrint(rig, rig.printer);
  EXPECT_THAT(rig.eventsOfType(EVENTLOG_ERROR_TYPE), IsEmpty());
  holder.send("release");
  EXPECT_EQ(holder.wait(), 0U);
}

// An older Series 8 is reopened only twenty seconds after the Close, and a printer picker may list
// the printers in between, its own among them.
TEST(Reconnection, LocksItsOwnPrinterThoughAListingBeforeTheReopenMetABusyOne) {
  UsbRig rig(Family::Series8);
  rig.printer.change([](State& state) { state.identity.firmwareVersion = "V1.01.04.11"; });
  expectToPrint(rig, rig.printer);  // which reads the version
  // Its device comes after the Job's own, so that the listing meets it last and leaves its name.
  UsbPrinter other{Printer(Family::Series9)};
  const std::string otherLock = lockOf(other);
  rig.events.clear();
  rig.replug();
  // A listing before the Close would leave its name to the Close, which puts the Job's back.
  ASSERT_TRUE(eventually([&] { return !rig.isOpen(); }));
  {
    const Handle blocker = blockMutex(otherLock);
    _variant_t list;
    // In the pause, it finds the Job's printer back but not yet open.
    ASSERT_TRUE(ok(rig.job->GetPrinters(USB, &list)));
    EXPECT_THAT(textsOf(list), ElementsAre(rig.printer.serial()));
  }
  ChildProcess holder(kLockHolder);
  holder.send(otherLock);
  ASSERT_EQ(holder.receive(), "held");

  EXPECT_TRUE(eventually([&] { return rig.isOpen(); }));
  expectToPrint(rig, rig.printer);
  EXPECT_THAT(rig.eventsOfType(EVENTLOG_ERROR_TYPE), IsEmpty());
  holder.send("release");
  EXPECT_EQ(holder.wait(), 0U);
}

// Another program that holds the printer for longer than a Close waits ends the attempt.
TEST(Reconnection, EndsWhenItCannotClose) {
  UsbRig rig;
  const int running = threadCount();
  {
    const HeldMutex held(kDeviceMutex);
    rig.replug();
    rig.events.waitFor(0xC000'0000 + 65017);
    // An Open would wait as long again for the locks.
    EXPECT_TRUE(eventually([&] { return threadCount() <= running - 2; }, 20s));
  }
  EXPECT_THAT(rig.eventsOfType(EVENTLOG_ERROR_TYPE),
              ElementsAre("Device: Q7A123400567\r\nClose Failed (65017) - "));
  EXPECT_THAT(rig.eventsOfType(EVENTLOG_INFORMATION_TYPE), SizeIs(1));

  ASSERT_TRUE(ok(rig.job->Close()));
  ASSERT_TRUE(ok(rig.open(kSerial)));
  expectToPrint(rig, rig.printer);
}

TEST(Reconnection, GivesWayAtOnceToACallerThatHoldsTheLocks) {
  const NetworkPrinter other;
  const std::function<void(UsbRig&)> interruptions[] = {
      [](UsbRig& rig) {
        EXPECT_TRUE(ok(rig.job->Close()));
        EXPECT_FALSE(rig.isOpen());
      },
      [](UsbRig& rig) { rig.job.Reset(); },
      [&](UsbRig& rig) {
        ASSERT_TRUE(ok(rig.open(other.address())));
        expectToPrint(rig, other);
      }};
  for (const auto& interrupt : interruptions) {
    UsbRig rig;
    const HeldMutex held(kDeviceMutex);
    rig.replug();
    const auto start = Clock::now();
    interrupt(rig);
    EXPECT_LT(Clock::now() - start, 25s);
    EXPECT_EQ(rig.cable.port().activity().openHandles, 0U);
    EXPECT_THAT(rig.eventsOfType(EVENTLOG_ERROR_TYPE), IsEmpty());
  }
}

TEST(Reconnection, CloseCancelsAReopenThatGetsNoAnswerAfterTenSeconds) {
  writeSettings("CommDelay: 0\r\nUSBReadTimeout: 120\r\n");
  UsbRig rig;
  rig.cable.unplug();
  rig.printer.inject({.kind = FaultKind::Silent, .command = Code::GetStatus});
  rig.cable.plugIn();
  ASSERT_TRUE(rig.printer.waitUntil([](const State& state) { return state.faults.struck > 0; }));

  const auto start = Clock::now();
  EXPECT_TRUE(ok(rig.job->Close()));
  EXPECT_GT(Clock::now() - start, 9s);
  EXPECT_LT(Clock::now() - start, 60s);
  EXPECT_FALSE(rig.isOpen());
}

TEST(Reconnection, ASeries8WithOldFirmwareGetsTwentySecondsUnlessTheCallerOpensIt) {
  UsbRig rig(Family::Series8);
  const auto replugWithFirmware = [&](const char* version) {
    rig.printer.change([&](State& state) { state.identity.firmwareVersion = version; });
    expectToPrint(rig, rig.printer);  // which reads the version
    rig.events.clear();
    rig.replug();
    EXPECT_TRUE(ok(rig.job->ClearGraphicsLayers()));  // waits for the locks
  };
  replugWithFirmware("V1.01.04.12");
  EXPECT_TRUE(rig.isOpen());

  replugWithFirmware("V1.01.04.11");
  EXPECT_FALSE(rig.isOpen());
  ASSERT_TRUE(ok(rig.open(rig.printer.serial())));

  const auto start = Clock::now();
  replugWithFirmware("V1.01.04.11");
  EXPECT_TRUE(eventually([&] { return rig.isOpen(); }));
  EXPECT_GE(Clock::now() - start, 20s);
  expectToPrint(rig, rig.printer);
}

}  // namespace
}  // namespace tavrin::test
