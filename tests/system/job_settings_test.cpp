#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/scope_exit.h"
#include "system/printer_fixture.h"

namespace tavrin::test {
namespace {

using testing::HasSubstr;

std::tuple<LONG, float, LONG> broadcast(Client& client) {
  std::tuple<LONG, float, LONG> values;
  auto& [retries, timeout, maxDevices] = values;
  EXPECT_TRUE(ok(client.job->GetBroadcastConfiguration(&retries, &timeout, &maxDevices)));
  return values;
}

TEST(JobSettings, TheBroadcastValuesAreCompletedAndBounded) {
  Client client;
  writeSettings("BroadcastRetries: 5\r\nCommDelay: 0\r\n");
  EXPECT_EQ(broadcast(client), std::tuple(3, 2.0F, 260));
  EXPECT_EQ(settingsText(),
            "BroadcastRetries: 3\r\nCommDelay: 0.00\r\nBroadcastTimeout: 2.00\r\n"
            "BroadcastMaxDevices: 260\r\n");

  writeSettings("BroadcastRetries: 50\r\nBroadcastTimeout: 30\r\nBroadcastMaxDevices: 10\r\n");
  EXPECT_EQ(broadcast(client), std::tuple(3, 2.0F, 10));

  const auto set = [&](LONG retries, float timeout, LONG maxDevices) {
    return outcome(client.job->SetBroadcastConfiguration(retries, timeout, maxDevices));
  };
  EXPECT_THAT(set(21, NAN, 0), HasSubstr("Invalid 'retries' value, valid range is 0 to 20."));
  EXPECT_THAT(set(0, NAN, 0), HasSubstr("Invalid 'timeout' value, valid range is 0 to 10."));
  EXPECT_THAT(set(0, 10, 0), HasSubstr("Invalid value for 'maxDevices', valid range is 1 to 260."));
  EXPECT_EQ(set(0, 10, 1), "S_OK");
  EXPECT_EQ(broadcast(client), std::tuple(0, 10.0F, 1));
}

TEST(JobSettings, ThePortsAndTheIpVersionAreKeptInTheFile) {
  short port = 0;
  EXPECT_EQ(outcome(Client().job->get_HttpPort(&port)), notOpen("GetHttpPort"));
  Rig rig;
  writeSettings("");

  ASSERT_TRUE(ok(rig.job->get_HostTCPPort(&port)));
  EXPECT_EQ(port, 9100);
  ASSERT_TRUE(ok(rig.job->get_HttpPort(&port)));
  EXPECT_EQ(port, 20532);
  EXPECT_EQ(settingsText(), "TCPPort: 9100.00\r\nHttpPort: 20532\r\n");

  EXPECT_EQ(outcome(rig.job->put_HttpPort(79)), invalidArgument("SetHttpPort"));
  EXPECT_TRUE(ok(rig.job->put_HttpPort(8080)));
  EXPECT_TRUE(ok(rig.job->put_HostTCPPort(9300)));
  EXPECT_TRUE(ok(rig.job->put_NetworkIPVersion(IPv6)));
  EXPECT_EQ(settingsText(), "TCPPort: 9300.00\r\nHttpPort: 8080.00\r\nIPVersion: 2\r\n");
  EXPECT_TRUE(ok(rig.job->put_HostTCPPort(8080)));
  EXPECT_THAT(settingsText(), HasSubstr("TCPPort: 9100\r\n"));
}

TEST(JobSettings, ASetterThatCannotWriteTheFileSaysSo) {
  Rig rig;
  writeSettings("CommDelay: 0\r\n");
  const FileHandle inUse(CreateFileW(settingsPath().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, 0, nullptr));
  const auto unwritten = [](const char* member) {
    return failure(member, 65535, "Error writing Configuration.txt.");
  };
  EXPECT_EQ(outcome(rig.job->SetBroadcastConfiguration(1, 1, 1)),
            unwritten("SetBroadcastConfiguration"));
  EXPECT_EQ(outcome(rig.job->put_HostTCPPort(9200)), unwritten("SetHostTCPPort"));
  EXPECT_EQ(outcome(rig.job->put_HttpPort(81)), unwritten("SetHttpPort"));
  EXPECT_EQ(outcome(rig.job->put_NetworkIPVersion(IPv6)), unwritten("SetNetworkIPVersion"));
  IPVersionEnum version = IPv4;
  ASSERT_TRUE(ok(rig.job->get_NetworkIPVersion(&version)));
  EXPECT_EQ(version, IPv6);  // the link takes it first

  // Both would complete the file if they could.
  EXPECT_EQ(broadcast(rig), std::tuple(3, 2.0F, 260));
  EXPECT_TRUE(ok(rig.job->Close()));
  EXPECT_TRUE(ok(rig.open("127.0.0.1")));
}

// As an administrator may leave it in the shared documents of a PC that others use.
TEST(JobSettings, AnOlderFileThatCannotBeRemovedUndoesNoSetting) {
  const std::filesystem::path older =
      R"(C:\users\Public\Documents\QLT Series Card Printer SDK\Configuration.txt)";
  std::filesystem::create_directories(older.parent_path());
  std::ofstream(older, std::ios::binary) << "BroadcastRetries: 1\r\n";
  ASSERT_TRUE(SetFileAttributesW(older.c_str(), FILE_ATTRIBUTE_READONLY));
  const ScopeExit removed([&] {
    SetFileAttributesW(older.c_str(), FILE_ATTRIBUTE_NORMAL);
    std::filesystem::remove_all(older.parent_path());
  });
  writeSettings("CommDelay: 0\r\n");

  Client client;
  EXPECT_TRUE(ok(client.job->SetBroadcastConfiguration(2, 1, 1)));
  EXPECT_EQ(broadcast(client), std::tuple(2, 1.0F, 1));
  EXPECT_TRUE(std::filesystem::exists(older));
}

TEST(JobSettings, TheFileShapesTheTraffic) {
  writeSettings(
      "CommDelay: 0\r\nMaxPacketSize: 1000\r\nPort80Enabled: 0\r\nReadMagDataTimeout: 1\r\n");
  Rig rig;
  ASSERT_TRUE(ok(rig.job->put_ReadResponse(VARIANT_FALSE)));
  ASSERT_TRUE(ok(rig.addLayer(Front, Color, bitmap(24, 100, 100))));
  ASSERT_TRUE(ok(rig.print()));

  for (const simulator::Command& command : rig.printer.commands()) {
    EXPECT_EQ(command.transport, simulator::Transport::Raw);
    EXPECT_LE(command.payload.size(), 1000U);
  }
  EXPECT_EQ(rig.printer.commands(Code::WriteData).at(0).parameter2, 0);
  VARIANT_BOOL readResponse = VARIANT_FALSE;
  ASSERT_TRUE(ok(rig.job->get_ReadResponse(&readResponse)));
  EXPECT_EQ(readResponse, VARIANT_TRUE);
}

// A Job that can't have the final mutex keeps the values that every new Job starts from, and not
// those that the Job before it read.
TEST(JobSettings, WithoutTheFinalMutexTheBuiltInSettingsHold) {
  simulator::NetworkPrinter printer;
  const HeldMutex quiet(R"(Global\QLT-AtomicOperation-127.0.0.1)");
  writeSettings(
      "CommDelay: 0\r\nMaxPacketSize: 1000\r\nPort80Enabled: 0\r\nReadMagDataTimeout: 1\r\n");
  create<IJob>(CLSID_Job);
  // An event of the mutex's name makes the lock fail at once, as a time-out would after 30 s.
  Handle blocker(CreateEventA(nullptr, FALSE, FALSE, R"(Global\QLT-AtomicOperation-Final)"));
  ASSERT_TRUE(blocker);
  Client client;
  blocker.reset();

  ASSERT_TRUE(ok(client.open("127.0.0.1")));
  ASSERT_TRUE(ok(client.addLayer(Front, Color, bitmap(24, 100, 100))));
  ASSERT_TRUE(ok(client.print()));
  const std::vector<simulator::Command> commands = printer.commands();
  EXPECT_TRUE(std::ranges::any_of(commands, [](const simulator::Command& command) {
    return command.transport == simulator::Transport::Http;
  }));
  EXPECT_TRUE(std::ranges::any_of(
      commands, [](const simulator::Command& command) { return command.payload.size() > 1000; }));

  // A read that has to ask more than once would time out after a millisecond.
  printer.change([](State& state) {
    state.cards.stock = {{"ONE", "2", "3"}, "4711"};
    state.jobs.pace = simulator::Pace::OnStatusRequest;
  });
  OutText track;
  EXPECT_TRUE(ok(client.job->ReadMagData(Track1Data, &track, nullptr, nullptr, &client.actionId,
                                         &client.alarm)));
  EXPECT_EQ(track.str(), "ONE");
}

TEST(JobSettings, TheEventLogLevelComesFromTheFileUnlessTheCallerSetIt) {
  const simulator::NetworkPrinter printer;
  const auto level = [](Client& client) {
    EventLogTypeEnum value = NoEvents;
    EXPECT_TRUE(ok(client.job->get_EventLogLevel(&value)));
    return value;
  };
  writeSettings("EventLogLevel: 7\r\n");
  Client client;
  EXPECT_EQ(level(client), ErrorEvents);

  writeSettings("EventLogLevel: 2\r\n");
  ASSERT_TRUE(ok(client.open("127.0.0.1")));
  EXPECT_EQ(level(client), AlarmEvents);

  EXPECT_EQ(outcome(invoke(client.job.Get(), L"EventLogLevel", DISPATCH_PROPERTYPUT, {4L})),
            invalidArgument("SetEventLogLevel"));
  ASSERT_TRUE(ok(client.job->put_EventLogLevel(NoEvents)));
  ASSERT_TRUE(ok(client.job->Close()));
  ASSERT_TRUE(ok(client.open("127.0.0.1")));
  EXPECT_EQ(level(client), NoEvents);
}

TEST(JobSettings, TheOpenTimeOutIsTheJobsOwn) {
  writeSettings("EthernetOpenTimeout: 500\r\n");
  Client client;
  float seconds = 0;
  ASSERT_TRUE(ok(client.job->get_EthernetOpenTimeout(&seconds)));
  EXPECT_EQ(seconds, 15);

  EXPECT_EQ(outcome(client.job->put_EthernetOpenTimeout(120.5)),
            invalidArgument("SetEthernetOpenTimeout",
                            "Invalid value for 'seconds', valid range is 0 to 120."));
  ASSERT_TRUE(ok(client.job->put_EthernetOpenTimeout(120)));
  ASSERT_TRUE(ok(client.job->get_EthernetOpenTimeout(&seconds)));
  EXPECT_EQ(seconds, 120);
  EXPECT_EQ(settingsText(), "EthernetOpenTimeout: 500\r\n");
}

TEST(JobSettings, TheVersionIsThatOfTheFile) {
  Client client;
  std::array<unsigned char, 4> version{9, 9, 9, 9};
  OutText product;
  ASSERT_TRUE(ok(client.job->GetSDKVersion(&version[0], &version[1], &version[2], &version[3])));
  ASSERT_TRUE(ok(client.job->GetSDKProductVersion(&product)));
  EXPECT_THAT(version, testing::ElementsAre(1, 0, 0, 0));
  EXPECT_EQ(product.str(), "1.0.0");
}

}  // namespace
}  // namespace tavrin::test
