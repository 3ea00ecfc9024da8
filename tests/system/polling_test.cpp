/*
 * Tests the background polls that the library sends to an open printer, by the commands that the
 * simulated printers record. A Rig starts with its polls held back by `quiet`, so a test can first
 * arrange faults, state or locks and then reset `quiet` to let them come. Where commands are
 * expected, `firstCommands` waits for them; where silence is expected, `awaitOtherPolls` first
 * lets another printer be polled, so that the silence means something. Printers that run side by
 * side need different loopback addresses.
 */
#include "support/eventually.h"
#include "system/printer_fixture.h"

namespace tavrin::test {
namespace {

using simulator::Printer;
using testing::ElementsAre;
using testing::IsEmpty;

// The subcommand matters for GetStatus alone. Anything that isn't part of a poll becomes "other",
// which some tests use to tell a poll from the commands of a job.
std::string nameOf(const simulator::Command& command) {
  if (command.code == Code::GetCapabilities) return "capabilities";
  if (command.code == Code::GetConfiguration) return "configuration";
  if (command.code != Code::GetStatus) return "other";
  if (command.subCommand == simulator::kGeneralStatus) return "status";
  if (command.subCommand == simulator::kHeaderOnly) return "header";
  return command.subCommand == simulator::kMediaStatus ? "media" : "other";
}

Texts commandsSoFar(const Printer& printer) {
  Texts names;
  for (const simulator::Command& command : printer.commands()) names.push_back(nameOf(command));
  return names;
}

Texts firstCommands(const Printer& printer, size_t count) {
  EXPECT_TRUE(
      printer.waitUntil([&](auto& state) { return state.record.commands.size() >= count; }));
  Texts names = commandsSoFar(printer);
  // Cuts off commands that came in after the wait. If the wait failed, it pads with empty names
  // instead, so that `front` stays valid and the comparison fails in the normal way.
  names.resize(count);
  return names;
}

// Returns when another Job has polled another printer for two seconds.
void awaitOtherPolls() {
  // Has no SPM line, since that setting would keep the witness from being polled too.
  writeSettings("CommDelay: 0\r\n");
  Rig witness({.address = "127.0.0.9"});
  witness.quiet.reset();
  firstCommands(witness.printer, 3);
}

// The call wants all its out parameters, though only the remaining panels are of interest. The
// answer comes from the library's cache, so it changes only after a poll has read the media.
LONG panelsRemaining(Client& client) {
  LONG type = 0, size = 0, remaining = 0;
  OutText part, description, oem;
  EXPECT_TRUE(ok(client.device->GetRibbonParams(&type, &part, &description, &oem, &size, &remaining,
                                                &client.alarm)));
  return remaining;
}

TEST(Polling, RereadsTheConfigurationOnlyWhenThePrinterCountsAChange) {
  Rig rig({.family = Family::Series9});
  rig.quiet.reset();
  // The first five commands read everything once. The second round begins at the sixth and goes
  // from "status" straight to "header", as the printer has counted no change.
  EXPECT_THAT(firstCommands(rig.printer, 8),
              ElementsAre("status", "capabilities", "configuration", "header", "media", "status",
                          "header", "media"));
}

TEST(Polling, ReadsEverythingInTurnFromASeries8OfUnknownFirmwareWhateverFails) {
  Rig rig;
  // Lets the first status through and fails the next four commands, "capabilities" to "media". The
  // round still goes through all of them, and the second one reads the capabilities again without
  // waiting for a counted change.
  rig.printer.inject({.kind = FaultKind::PrinterError, .skip = 1, .times = 4});
  rig.quiet.reset();
  EXPECT_THAT(firstCommands(rig.printer, 7),
              ElementsAre("status", "capabilities", "configuration", "header", "media", "status",
                          "capabilities"));
}

TEST(Polling, RefreshesTheCachesAndSetsTheClock) {
  Rig rig({.family = Family::Series9});
  const auto headType = [&] {
    OutText head, stripe;
    EXPECT_TRUE(ok(rig.device->GetMagneticEncoderConfiguration(&head, &stripe)));
    return head.str();
  };
  const auto contrast = [&] {
    BYTE value = 0;
    EXPECT_TRUE(ok(rig.device->get_LCDContrast(&value)));
    return value;
  };
  const auto cached = [&] { return std::tuple(headType(), contrast(), panelsRemaining(rig)); };
  // Taken while the polls are held back. The printer then changes, and the same values must still
  // be returned, which proves that the three getters don't ask the printer.
  const auto before = cached();
  rig.printer.change([](State& state) {
    state.capabilities.magEncoder = "jis";
    state.configuration.set("lcd_contrast", "55");
    state.media.ribbon.remaining = 123;
    state.status.wantsClockSet = true;
  });
  ASSERT_EQ(cached(), before);

  // An answer over HTTP has no room for the wish to have the clock set.
  rig.printer.inject({.kind = FaultKind::HttpNotFound, .times = simulator::kAlways});
  rig.quiet.reset();
  // The three values come from different commands of a round, so they may arrive one after
  // another.
  EXPECT_TRUE(eventually([&] { return cached() == std::tuple("jis", 55, 123); }));
  // The test never clears this flag itself; it goes false only in answer to what the library
  // sends.
  EXPECT_TRUE(rig.printer.waitUntil([](auto& state) { return !state.status.wantsClockSet; }));
}

TEST(Polling, WaitsForADoorToCloseAndThenReadsTheMedia) {
  // Two ways to report an open door: as an alarm of the printer, or as a state of its laminator.
  const std::function<void(State&)> doors[] = {[](State& state) { state.status.alarm = 7008; },
                                               [](State& state) {
                                                 state.capabilities.laminator =
                                                     simulator::LaminatorType::SingleSided;
                                                 state.status.laminatorState = "door_open";
                                               }};
  for (const auto& openDoor : doors) {
    Rig rig({.prepare = openDoor});
    rig.quiet.reset();
    // Three rounds of nothing but the status: with a door open, the rest of the round is left out.
    EXPECT_THAT(firstCommands(rig.printer, 3), ElementsAre("status", "status", "status"));

    // Closes the door and empties the record in one change, so that what is recorded next belongs
    // to the closed door.
    rig.printer.change([](State& state) {
      state.status = {};
      state.media.ribbon.remaining = 500;
      state.record.commands.clear();
    });
    EXPECT_THAT(firstCommands(rig.printer, 2), ElementsAre("status", "media"));
    EXPECT_EQ(panelsRemaining(rig), 500);
  }
}

TEST(Polling, GivesWayToWhoeverHoldsEitherMutex) {
  Rig first;
  Rig second({.address = "127.0.0.2"});
  // `second` gives up its `quiet` and is kept out by this mutex alone, whereas `first` keeps its
  // `quiet` to the end. Each thus stands for one of the two locks.
  std::optional<HeldMutex> printerMutex(R"(Global\<<<QLT-Mutex-127.0.0.2_9100>>>)");
  second.quiet.reset();
  awaitOtherPolls();
  EXPECT_THAT(commandsSoFar(first.printer), IsEmpty());
  EXPECT_THAT(commandsSoFar(second.printer), IsEmpty());
  EXPECT_EQ(first.printCard().images.size(), 1U);  // a poll that is kept out keeps no one out

  printerMutex.reset();
  EXPECT_THAT(firstCommands(second.printer, 1), ElementsAre("status"));
}

TEST(Polling, NeverComesBetweenTheCommandsOfAJob) {
  Rig rig({.family = Family::Series9});
  // Three late answers of 700 ms hold the job up for about 2.1 seconds, long enough for a poll to
  // fall due in the middle of it.
  rig.printer.inject({.kind = FaultKind::Late,
                      .command = Code::WriteData,
                      .times = 3,
                      .delay = std::chrono::milliseconds(700)});
  rig.quiet.reset();
  // This way of building leaves the polls running.
  ASSERT_TRUE(ok(rig.job->BuildGraphicsLayersEx(Front, Color, 0, 0, 0, -1, AdvancePanel, OnePanel,
                                                0, VARIANT_FALSE, BMP, byteArray(bitmap(24)))));
  // Proves that polls are running before the job starts; without this the test could pass because
  // none came at all.
  EXPECT_TRUE(
      eventually([&] { return std::ranges::count(commandsSoFar(rig.printer), "status") > 0; }));
  ASSERT_TRUE(ok(rig.print()));

  const auto commands = rig.printer.commands();
  const auto start = std::ranges::find(commands, Code::StartAction, &simulator::Command::code);
  const auto end = std::ranges::find(commands, Code::EndAction, &simulator::Command::code);
  // Also guards the span below, which needs the start to lie before the end.
  ASSERT_LT(start, end);
  for (const auto& command : std::span(start + 1, end)) EXPECT_EQ(command.code, Code::WriteData);
}

TEST(Polling, PausesFromTheFirstLayerUntilTheJobIsPrintedOrDropped) {
  Rig printing;
  Rig dropping({.address = "127.0.0.2"});
  Rig refused({.address = "127.0.0.3"});  // a layer that is refused pauses nothing
  ASSERT_THAT(outcome(refused.job->BuildGraphicsLayers(unlisted<SideEnum>(2), Color, 0, 0, 0, -1,
                                                       BMP, byteArray(bitmap(24)))),
              testing::HasSubstr("(65008)"));
  for (Rig* rig : {&printing, &dropping}) ASSERT_TRUE(ok(rig->addLayer(Front, Color, bitmap(24))));
  for (Rig* rig : {&printing, &dropping, &refused}) {
    // Empties the record of what opening and building have sent. With `quiet` gone as well, only
    // the pause can keep a printer's record empty.
    rig->printer.clearRecord();
    rig->quiet.reset();
  }
  awaitOtherPolls();
  EXPECT_THAT(commandsSoFar(printing.printer), IsEmpty());
  EXPECT_THAT(commandsSoFar(dropping.printer), IsEmpty());
  // The counterproof: this printer was treated like the others, but its layer was refused, and it
  // is polled.
  EXPECT_THAT(commandsSoFar(refused.printer), testing::Not(IsEmpty()));

  ASSERT_TRUE(ok(printing.print()));
  ASSERT_TRUE(ok(dropping.job->ClearGraphicsLayers()));
  for (Rig* rig : {&printing, &dropping}) {
    rig->printer.clearRecord();
    // Any step of a round may come first here, so the test asks only that it belongs to a poll.
    EXPECT_NE(firstCommands(rig->printer, 1).front(), "other");
  }
}

TEST(Polling, GoesOnAfterAClearThatCannotHaveTheLocks) {
  Rig rig;
  ASSERT_TRUE(ok(rig.addLayer(Front, Color, bitmap(24))));
  rig.quiet.reset();
  {
    // Held for this block only. The clear fails for want of the lock, but it must still end the
    // pause that the layer began, or the wait below would find no poll.
    const Handle blocker = blockMutex(R"(Global\<<<QLT-Mutex-127.0.0.1_9100>>>)");
    EXPECT_EQ(outcome(rig.job->ClearGraphicsLayers()),
              failure("ClearGraphicsLayers", 65017,
                      "SDK: Unable to obtain exclusive access to device.\r\n"));
  }
  rig.printer.clearRecord();
  EXPECT_NE(firstCommands(rig.printer, 1).front(), "other");
}

TEST(Polling, LeavesAPrintFarmAloneAndAnyPrinterWhenSpmIsSet) {
  // Opened before SPM is written, so its silence is due to its family, while `single` is opened
  // afterwards and owes its silence to the setting.
  Rig farm({.family = Family::PrintFarm});
  writeSettings("CommDelay: 0\r\nSPM: 1\r\n");
  Rig single({.address = "127.0.0.2"});
  farm.quiet.reset();
  single.quiet.reset();
  awaitOtherPolls();
  // Stricter than an empty list of commands: not even a connection has been made.
  EXPECT_TRUE(farm.printer.connections().empty());
  EXPECT_TRUE(single.printer.connections().empty());
}

}  // namespace
}  // namespace tavrin::test
