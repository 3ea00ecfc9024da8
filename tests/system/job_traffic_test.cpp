// The commands of Open and of each kind of job, and which of them share a connection.
#include <winsock2.h>

#include <fmt/core.h>

#include "support/import_patch.h"
#include "system/printer_fixture.h"

namespace tavrin::test {
namespace {

using testing::ElementsAre;

std::string nameOf(const simulator::Command& command) {
  const int kind = command.subCommand;
  switch (command.code) {
    case Code::GetStatus:
      return fmt::format("status {}{}", kind,
                         command.transport == simulator::Transport::Http ? " by HTTP" : "");
    case Code::GetCapabilities: return kind == 0 ? "capabilities" : "card types";
    case Code::GetPrinterId: return "identity";
    case Code::GetConfiguration: return "configuration";
    case Code::SetConfiguration: return "set configuration";
    case Code::StartAction: return "start";
    case Code::WriteData: return "write";
    case Code::EndAction: return "end";
    case Code::GetData: return "get data";
    case Code::TestPrint: return "test print";
    default: return std::to_string(static_cast<int>(command.code));
  }
}

// One text for each connection since the last time, once all are closed.
Texts takeTraffic(simulator::Printer& printer) {
  EXPECT_TRUE(printer.waitUntilDisconnected());
  Texts connections;
  int last = 0;
  for (const simulator::Command& command : printer.commands()) {
    if (std::exchange(last, command.connection) == command.connection) {
      connections.back() += ", " + nameOf(command);
    } else {
      connections.push_back(nameOf(command));
    }
  }
  EXPECT_EQ(printer.connections().size(), connections.size());
  printer.clearRecord();
  return connections;
}

// Read once for the reservation and once for the security flags.
constexpr char kHeader[] = "status 0 by HTTP";
constexpr char kJobWithImage[] = "start, write, write, write, end";
constexpr char kJobWithoutImage[] = "start, write, write, end";

TEST(JobTraffic, OpenReadsTheMediaAndTheHeaderOnTheRawPort) {
  simulator::NetworkPrinter printer;
  printer.change([](State& state) { state.status.alarm = 4001; });
  const HeldMutex quiet(R"(Global\QLT-AtomicOperation-127.0.0.1)");
  Client client;
  ASSERT_TRUE(ok(client.open("127.0.0.1")));
  EXPECT_EQ(client.alarm, 4001);
  EXPECT_THAT(takeTraffic(printer), ElementsAre("status 6", "status 0"));

  ASSERT_TRUE(ok(client.job->Close()));
  EXPECT_THAT(takeTraffic(printer), ElementsAre());
}

TEST(JobTraffic, OnlyTheFirstJobReadsWhatThePrinterIs) {
  Rig rig({.prepare = [](State& state) {
    state.capabilities.contactEncoder = state.capabilities.barcodeReader = true;
    state.cards.stock = {{"ONE", "2", "3"}, "4711"};
    state.jobs.pace = simulator::Pace::Immediate;
  }});
  const auto traffic = [&](HRESULT result) {
    EXPECT_TRUE(ok(result));
    return takeTraffic(rig.printer);
  };
  IJob& job = *rig.job.Get();
  LONG* id = &rig.actionId;
  short* alarm = &rig.alarm;
  OutText first, second;

  EXPECT_THAT(traffic(rig.addLayer(Front, Color, bitmap(24))), ElementsAre());
  EXPECT_THAT(traffic(rig.print()),
              ElementsAre("capabilities", kHeader, "identity", "configuration", "card types",
                          kHeader, kJobWithImage));

  ASSERT_TRUE(ok(rig.addLayer(Front, Color, bitmap(24))));
  EXPECT_THAT(
      traffic(job.PrintGraphicsLayersWithMagData(1, _bstr_t(L"A"), nullptr, nullptr, id, alarm)),
      ElementsAre(kHeader, kHeader, kJobWithImage));

  const auto plainJob = ElementsAre(kHeader, kHeader, kJobWithoutImage);
  EXPECT_THAT(traffic(job.MagDataOnly(1, _bstr_t(L"A"), nullptr, nullptr, id, alarm)), plainJob);
  ASSERT_TRUE(ok(rig.control->SmartCardConfiguration(Front, Contact, VARIANT_TRUE)));
  EXPECT_THAT(traffic(job.SmartCardDataOnly(1, id, alarm)), plainJob);
  EXPECT_THAT(traffic(job.PositionCard(id, alarm)), plainJob);
  EXPECT_THAT(traffic(job.TestPrint(1, 1, VARIANT_FALSE, id, alarm)),
              ElementsAre(kHeader, "test print"));

  const auto read = ElementsAre(kHeader, kHeader, kJobWithoutImage, "status 2 by HTTP", "get data");
  EXPECT_THAT(traffic(job.ReadMagData(Track1Data, &first, nullptr, nullptr, id, alarm)), read);
  EXPECT_THAT(traffic(job.ReadBarcodeData(&first, &second, id, alarm)), read);
}

// Such a printer has no card types, and no HTTP.
TEST(JobTraffic, AKvPrinterGetsEverythingOnTheRawPort) {
  Rig rig({.family = Family::Kv});
  rig.printCard();
  EXPECT_THAT(takeTraffic(rig.printer), ElementsAre("capabilities", "status 0", "identity",
                                                    "configuration", "status 0", kJobWithImage));
}

TEST(JobTraffic, WithSpmThereIsNoReservationCheckButTheClockIsStillSet) {
  writeSettings("CommDelay: 0\r\nSPM: 1\r\nPort80Enabled: 0\r\n");
  Rig rig({.prepare = [](State& state) { state.status.wantsClockSet = true; }});
  rig.printCard();
  EXPECT_THAT(takeTraffic(rig.printer),
              ElementsAre("identity", "configuration", "capabilities", "card types", "status 0",
                          "set configuration", kJobWithImage));
}

// The printer mutex exists only while a call holds it.
bool gClosedUnderLock = false;

int WINAPI closeAndLookForLock(SOCKET socket) {
  gClosedUnderLock =
      !!Handle(OpenMutexA(SYNCHRONIZE, FALSE, R"(Global\<<<QLT-Mutex-127.0.0.1_9100>>>)"));
  return closesocket(socket);
}

TEST(JobTraffic, AJobThatSendsNothingStillClosesTheConnectionWhileItHoldsTheLocks) {
  writeSettings("CommDelay: 0\r\nSPM: 1\r\n");  // no polls, which would take the mutex too
  Rig rig;
  // The check of an overlay reads the capabilities, and leaves its connection open.
  ASSERT_TRUE(ok(rig.addLayer(Front, Overlay, bitmap(1))));
  const ImportPatch patch(GetModuleHandleW(L"TavrinPrinter.dll"), "closesocket",
                          closeAndLookForLock);
  gClosedUnderLock = false;

  EXPECT_NE(outcome(rig.job->SmartCardDataOnly(1, &rig.actionId, &rig.alarm)), "S_OK");
  EXPECT_TRUE(gClosedUnderLock);
  EXPECT_THAT(takeTraffic(rig.printer), ElementsAre("capabilities"));
}

}  // namespace
}  // namespace tavrin::test
