#include "support/child_process.h"
#include "system/printer_fixture.h"

namespace tavrin::test {
namespace {

using simulator::Header;
using testing::ElementsAre;

LONG reserve(Client& client, ReservationTypeEnum type) {
  LONG token = -1;
  EXPECT_TRUE(ok(client.job->ReserveDevice(type, &token, &client.alarm)));
  return token;
}

bool isGranted(Client& client, LONG token) {
  VARIANT_BOOL granted = 1;
  EXPECT_TRUE(ok(client.job->GetReservationStatus(token, &granted, &client.alarm)));
  return granted == VARIANT_TRUE;
}

std::pair<VARIANT_BOOL, LONG> session(Client& client) {
  std::pair<VARIANT_BOOL, LONG> answer{1, -1};
  EXPECT_TRUE(ok(client.job->IsDeviceInSession(&answer.second, &answer.first)));
  return answer;
}

// Tries to print a card each time it is told to, and tells the HRESULT.
const ChildRole kOtherHost("other-host", [](Channel& parent) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  Client client;
  parent.send(outcome(client.open("127.0.0.1")));
  while (parent.receive() == "print") {
    client.addLayer(Front, Color, bitmap(24));
    parent.send(outcome(client.print()).substr(0, 10));
  }
});

TEST(Reservation, KeepsAnotherProcessFromPrintingUntilItIsReleased) {
  Rig rig;
  const LONG token = reserve(rig, ImmediateSession);
  rig.quiet.reset();
  ChildProcess other(kOtherHost);
  ASSERT_EQ(other.receive(), "S_OK");

  other.send("print");
  EXPECT_EQ(other.receive(), "0x8004FDFA");  // 65018
  rig.printCard();
  EXPECT_EQ(rig.printer.jobs().size(), 1U);

  EXPECT_TRUE(ok(rig.job->ReleaseDevice(token, &rig.alarm)));
  other.send("print");
  EXPECT_EQ(other.receive(), "S_OK");
  EXPECT_EQ(rig.printer.jobs().size(), 2U);
}

TEST(Reservation, APendingRequestIsGrantedWhenTheHolderLetsGo) {
  Rig rig;
  EXPECT_EQ(session(rig), std::pair(VARIANT_FALSE, 0L));
  rig.reserveForAnotherHost();
  rig.printer.change([](State& state) { state.status.alarm = 4016; });

  EXPECT_EQ(reserve(rig, ImmediateSession), 0);  // refused, and still S_OK
  EXPECT_EQ(rig.alarm, 4016);
  EXPECT_EQ(reserve(rig, PendingSession), 1001);
  EXPECT_FALSE(isGranted(rig, 1001));
  EXPECT_EQ(session(rig), std::pair(VARIANT_TRUE, 77L));
  EXPECT_EQ(outcome(rig.job->JobResume(&rig.alarm)), reservedElsewhere("JobResume"));

  rig.printer.change([](State& state) { state.reservation.holder = 0; });
  EXPECT_TRUE(isGranted(rig, 1001));
  EXPECT_TRUE(ok(rig.job->JobResume(&rig.alarm)));
  EXPECT_TRUE(ok(rig.job->ReleaseDevice(1001, &rig.alarm)));

  const auto sent = rig.printer.commands(Code::ReserveDevice);
  EXPECT_THAT(std::vector<Header>(sent.begin(), sent.end()),
              ElementsAre(Header{Code::ReserveDevice, 1}, Header{Code::ReserveDevice, 2},
                          Header{Code::ReserveDevice, 2, 0, 0, 1001},
                          Header{Code::ReserveDevice, 2, 0, 0, 1001},
                          Header{Code::ReserveDevice, 0, 0, 0, 1001}));
}

TEST(Reservation, AReleaseThatFailsStillGivesUpTheToken) {
  Rig rig;
  const LONG token = reserve(rig, ImmediateSession);
  rig.printer.inject(
      {.kind = FaultKind::PrinterError, .command = Code::ReserveDevice, .code = 3025});

  EXPECT_EQ(outcome(rig.job->ReleaseDevice(token, &rig.alarm)),
            failure("ReleaseDevice", 3025, "TQX: Device reservation failed.\r\n"));
  EXPECT_EQ(outcome(rig.job->JobResume(&rig.alarm)), reservedElsewhere("JobResume"));
}

TEST(Reservation, LeavesAnUnknownTypeToThePrinter) {
  Rig rig;
  LONG token = -1;
  EXPECT_EQ(rig.job->ReserveDevice(static_cast<ReservationTypeEnum>(3), &token, &rig.alarm),
            refusal(3004));
  EXPECT_EQ(token, 0);
}

TEST(Reservation, RefusesBadArgumentsBeforeItSendsAnything) {
  Rig rig;
  IJob& job = *rig.job.Get();
  LONG token = 0;
  VARIANT_BOOL answer = VARIANT_FALSE;

  EXPECT_EQ(outcome(job.ReserveDevice(ImmediateSession, nullptr, &rig.alarm)),
            invalidArgument("ReserveDevice", "Argument 'reservationToken' is NULL."));
  EXPECT_EQ(outcome(job.GetReservationStatus(0, nullptr, &rig.alarm)),
            invalidArgument("GetReservationStatus", "Argument 'sessionGranted' is NULL."));
  EXPECT_EQ(outcome(job.GetReservationStatus(0, &answer, &rig.alarm)),
            invalidArgument("GetReservationStatus", "Invalid reservationToken value: 0."));
  EXPECT_EQ(outcome(job.IsDeviceInSession(nullptr, &answer)),
            invalidArgument("IsDeviceInSession", "Argument 'reservationToken' is NULL."));
  EXPECT_EQ(outcome(job.IsDeviceInSession(&token, nullptr)),
            invalidArgument("IsDeviceInSession", "Arguments cannot be NULL."));
  EXPECT_EQ(outcome(job.ReleaseDevice(-5, &rig.alarm)),
            invalidArgument("ReleaseDevice", "Invalid reservationToken value: -5."));
  EXPECT_TRUE(rig.printer.commands().empty());
}

}  // namespace
}  // namespace tavrin::test
