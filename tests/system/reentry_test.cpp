// Waits pump messages, so a caller can come back in while a call of its own is running.
#include "system/printer_fixture.h"

namespace tavrin::test {
namespace {

using simulator::NetworkPrinter;
using testing::IsEmpty;

// The library waits for a printer that is busy when asked for its media.
void makeMediaReadWait(Rig& rig) {
  rig.printer.inject({.kind = FaultKind::Busy, .command = Code::GetStatus, .subCommand = 6});
}

// Open saw no laminates, so the next job reads the media again.
void makeNextJobWait(Rig& rig) {
  rig.printer.change(
      [](State& state) { state.capabilities.laminator = simulator::LaminatorType::SingleSided; });
  makeMediaReadWait(rig);
}

void noRibbonYet(State& state) { state.media.ribbon.description = ""; }

// A read waits for a second once its job is sent.
HRESULT readTrack(IJob* job, OutText& track) {
  LONG actionId = 0;
  short alarm = 0;
  return job->ReadMagData(Track1Data, &track, nullptr, nullptr, &actionId, &alarm);
}

void stockCards(State& state) {
  state.cards.stock = {{"ONE", "2", "3"}, "4711"};
  state.jobs.pace = simulator::Pace::Immediate;
}

TEST(Reentry, CloseEndsABuildAReadAndAPrint) {
  Rig rig({.prepare = noRibbonYet});
  LoggedOutcome logged;
  const auto close = [&] { EXPECT_TRUE(ok(rig.job->Close())); };
  makeMediaReadWait(rig);
  reenter(close);
  EXPECT_EQ(logged(rig.addLayer(Front, GrayDye, bitmap(8))), notOpen("BuildGraphicsLayers"));

  ASSERT_TRUE(ok(rig.open("127.0.0.1")));
  OutText track;
  reenter(close);
  EXPECT_EQ(logged(readTrack(rig.job.Get(), track)), notOpen("ReadMagData"));

  ASSERT_TRUE(ok(rig.open("127.0.0.1")));
  ASSERT_TRUE(ok(rig.addLayer(Front, GrayDye, bitmap(8))));
  makeNextJobWait(rig);
  reenter(close);
  EXPECT_EQ(logged(rig.print()), notOpen("PrintGraphicsLayers"));

  ASSERT_TRUE(ok(rig.open("127.0.0.1")));
  ASSERT_TRUE(ok(rig.addLayer(Front, GrayDye, bitmap(8))));
  ASSERT_TRUE(ok(rig.print()));
  EXPECT_EQ(rig.lastJob().images.size(), 1U);
}

TEST(Reentry, APrinterThatIsOpenedMeanwhileGetsNothingOfTheRunningJob) {
  NetworkPrinter other({.address = "127.0.0.2"});
  const auto changePrinter = [&](Rig& rig) {
    reenter([&] {
      EXPECT_TRUE(ok(rig.job->Close()));
      EXPECT_TRUE(ok(rig.open(other.address())));
    });
  };
  {
    Rig rig;
    ASSERT_TRUE(ok(rig.addLayer(Front, Color, bitmap(24))));
    makeNextJobWait(rig);
    changePrinter(rig);
    EXPECT_EQ(outcome(rig.print()), notOpen("PrintGraphicsLayers"));
    EXPECT_THAT(other.jobs(), IsEmpty());
    ASSERT_TRUE(ok(rig.addLayer(Front, Color, bitmap(24))));
    EXPECT_TRUE(ok(rig.print()));
  }
  {
    // There the read's action id would be that of someone else's job.
    Rig rig;
    OutText track;
    changePrinter(rig);
    EXPECT_EQ(outcome(readTrack(rig.job.Get(), track)), notOpen("ReadMagData"));
    EXPECT_THAT(other.commands(Code::CancelAction), IsEmpty());
  }
  {
    // A calibration asks for the status until the printer is done, and would time out asking the
    // other printer, which never calibrates.
    Rig rig({.prepare = [](State& state) {
      state.capabilities.laminator = simulator::LaminatorType::DualSided;
      state.media.topLaminate = {3, "LM-3001", "Clear 1.0 mil", 625, 600};
    }});
    changePrinter(rig);
    EXPECT_EQ(outcome(rig.laminator->CalibrateLaminate(&rig.alarm)), notOpen("CalibrateLaminate"));
    EXPECT_THAT(other.commands(Code::DeviceControl), IsEmpty());
    EXPECT_EQ(rig.printer.commands(Code::DeviceControl).size(), 1U);
  }
}

// Its text of a cleaning warning is read from the printer that is open now.
TEST(Reentry, AStatusTextIsThatOfThePrinterOpenedMeanwhile) {
  NetworkPrinter other({.address = "127.0.0.2", .family = Family::Kv});
  other.change([](State& state) { state.diagnostics.cardsSinceCleaning = 510; });
  Rig rig({.family = Family::Kv});
  ASSERT_TRUE(ok(rig.addLayer(Front, Color, bitmap(24))));
  makeNextJobWait(rig);
  OutText text;
  reenter([&] {
    EXPECT_TRUE(ok(rig.job->Close()));
    EXPECT_TRUE(ok(rig.open(other.address())));
    EXPECT_TRUE(ok(rig.device->GetStatusMessageString(7047, &text)));
  });
  EXPECT_EQ(outcome(rig.print()), notOpen("PrintGraphicsLayers"));
  EXPECT_EQ(text.str(), "Cleaning required in -10 cards.");
}

TEST(Reentry, AJobThatIsReleasedFinishesItsCallAndThenCloses) {
  const auto marker = settingsPath().replace_filename("127.0.0.1_9100.txt");
  {
    Rig rig({.prepare = noRibbonYet});
    makeMediaReadWait(rig);
    reenter([&] { rig.job.Reset(); });
    EXPECT_TRUE(ok(rig.addLayer(Front, GrayDye, bitmap(8))));
    EXPECT_FALSE(rig.job);
    EXPECT_FALSE(exists(marker));
  }
  {
    Rig rig({.prepare = stockCards});
    OutText track;
    reenter([&] { rig.job.Reset(); });
    EXPECT_TRUE(ok(readTrack(rig.job.Get(), track)));
    EXPECT_EQ(track.str(), "ONE");
    EXPECT_FALSE(exists(marker));
  }
}

TEST(Reentry, APrintTakesNoFurtherLayer) {
  Rig rig;
  LoggedOutcome logged;
  ASSERT_TRUE(ok(rig.addLayer(Front, Color, bitmap(24))));
  makeNextJobWait(rig);

  std::string nested;
  reenter([&] { nested = logged(rig.addLayer(Front, MonoK, bitmap(1))); });
  ASSERT_TRUE(ok(rig.print()));
  EXPECT_EQ(nested, failure("BuildGraphicsLayers", 65017,
                            "SDK: Unable to obtain exclusive access to device.\r\n"));
  EXPECT_EQ(rig.lastJob().images.size(), 1U);
}

TEST(Reentry, APrintWithinAPrintGivesOneCardAndNoBlankOne) {
  Rig rig;
  ASSERT_TRUE(ok(rig.addLayer(Front, Color, bitmap(24))));
  makeNextJobWait(rig);
  reenter([&] { EXPECT_TRUE(ok(rig.print())); });

  EXPECT_EQ(outcome(rig.print()),
            failure("PrintGraphicsLayers", 65011, "SDK: Empty/Invalid Data Structure.\r\n"));
  EXPECT_EQ(rig.printer.jobs().size(), 1U);
  EXPECT_EQ(rig.printCard().images.size(), 1U);
}

TEST(Reentry, APrintWithinAReadLeavesTheReadItsOwnResult) {
  Rig rig({.prepare = stockCards});
  ASSERT_TRUE(ok(rig.addLayer(Front, Color, bitmap(24))));
  reenter([&] { EXPECT_TRUE(ok(rig.print())); });

  OutText track;
  EXPECT_TRUE(ok(readTrack(rig.job.Get(), track)));
  EXPECT_EQ(track.str(), "ONE");
  EXPECT_EQ(rig.actionId, 2);
  EXPECT_EQ(rig.lastJob().images.size(), 1U);
}

}  // namespace
}  // namespace tavrin::test
