// On USB, what the host has not read waits for it, even while the device is closed.
#include "faults/locks.h"
#include "simulator/usb/usb_cable.h"

namespace tavrin::test {
namespace {

using testing::SizeIs;

// A reply that accepts the cancelling of one job, which is a single exchange.
constexpr std::uint8_t kAccepted[32] = {'T', 'Q', 'X', '1', 163, 1};

class StaleReply : public testing::Test {
 protected:
  void SetUp() override {
    writeSettings("CommDelay: 0\r\nUSBReadTimeout: 3\r\n");
    ASSERT_TRUE(ok(client.emplace().open(printer.serial())));
  }

  std::string cancel() { return outcome(client->job->JobCancel(7, &client->alarm)); }

  void strike(FaultKind kind) { printer.inject({.kind = kind, .command = Code::CancelAction}); }

  // The test sends the reply when it suits it, if at all.
  void missAReply() {
    strike(FaultKind::Silent);
    ASSERT_EQ(cancel(), notResponding);
  }

  void expectTrueResults() {
    EXPECT_THAT(cancel(), testing::HasSubstr("(13003)"));  // there is no such job
    strike(FaultKind::Canned);
    EXPECT_EQ(cancel(), "S_OK");
  }

  const std::string notResponding = failure("JobCancel", 65004, "SDK: Device not responding.\r\n");
  simulator::Printer printer{Family::Series9};
  simulator::UsbCable cable{printer};
  const HeldMutex quiet{deviceMutex(printer.serial())};
  std::optional<Client> client;
};

TEST_F(StaleReply, IsNotTakenForTheNextCommands) {
  missAReply();
  cable.port().send(kAccepted);
  expectTrueResults();
}

TEST_F(StaleReply, IsNotFoundInTheDataOfAnOversizedOne) {
  std::string data;
  while (data.size() < 300'000) data += simulator::asText(kAccepted);
  printer.inject({.kind = FaultKind::Canned, .command = Code::CancelAction, .data = data});
  EXPECT_EQ(cancel(), failure("JobCancel", 65012, "SDK: Buffer overflow.\r\n"));
  expectTrueResults();
}

TEST_F(StaleReply, ThatMayStillComeHoldsBackTheSameCommandUntilAnotherIsAnswered) {
  missAReply();
  EXPECT_EQ(cancel(), notResponding);
  EXPECT_THAT(printer.commands(Code::CancelAction), SizeIs(1));

  LONG count = 0;
  EXPECT_TRUE(ok(client->device->GetTotalCardCount(&count, &client->alarm)));
  expectTrueResults();
}

TEST_F(StaleReply, ThatNeverComesIsForgottenOnReopening) {
  missAReply();
  ASSERT_TRUE(ok(client->job->Close()));
  ASSERT_TRUE(ok(client->open(printer.serial())));
  expectTrueResults();
}

TEST_F(StaleReply, ThatComesWhileTheDeviceIsClosedDoesNotHinderReopening) {
  missAReply();
  ASSERT_TRUE(ok(client->job->Close()));
  cable.port().send(kAccepted);
  ASSERT_TRUE(ok(client->open(printer.serial())));
  expectTrueResults();
}

TEST_F(StaleReply, ThatAnotherJobLeftCostsOneOpen) {
  client.reset();
  cable.port().send(Bytes(300'000, 0));
  EXPECT_THAT(outcome(Client().open(printer.serial())), testing::StartsWith("0x8004FDED "));
  ASSERT_TRUE(ok(client.emplace().open(printer.serial())));
  expectTrueResults();
}

}  // namespace
}  // namespace tavrin::test
