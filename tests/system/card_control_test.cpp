// The members that step in on a job or move a card.
#include "system/printer_fixture.h"

namespace tavrin::test {
namespace {

using simulator::Exit;
using simulator::Header;
using testing::ElementsAre;
using testing::HasSubstr;

// One call and the header it must send. The signature is that of a member taking only the alarm,
// so such a member can stand in the table as a bare pointer; std::function calls it on the IJob it
// is given.
struct Control {
  const char* member;
  std::function<HRESULT(IJob*, short*)> call;
  int code;
  std::uint8_t subCommand = 0;
  std::uint8_t parameter = 0;
};

// The type_identity_t keeps the argument out of deduction, so the member alone fixes the type.
// With JobAbort and 1, Argument is VARIANT_BOOL and the int is converted; deduced from both, the
// two types would clash and not compile.
template <class Argument>
auto with(HRESULT (IJob::*member)(Argument, short*), std::type_identity_t<Argument> argument) {
  return [=](IJob* job, short* alarm) { return (job->*member)(argument, alarm); };
}

// Members with a choice have a row for each outcome. JobAbort takes 1 for true just as
// VARIANT_TRUE, which is -1. JobReprint sends 255 as it is but -1 as 1 copy. JobCancel with 0
// sends sub-command 2, while a job's number makes it 1, as a later test shows.
const Control kControls[] = {
    {"Reset", with(&IJob::Reset, Warm), 172, 1},
    {"Reset", with(&IJob::Reset, Full), 172, 2},
    {"ClearError", &IJob::ClearError, 185},
    {"JobReprint", with(&IJob::JobReprint, 255), 186, 0, 255},
    {"JobReprint", with(&IJob::JobReprint, -1), 186, 0, 1},
    {"JobAbort", with(&IJob::JobAbort, VARIANT_TRUE), 178, 2},
    {"JobAbort", with(&IJob::JobAbort, 1), 178, 2},
    {"JobAbort", with(&IJob::JobAbort, VARIANT_FALSE), 178, 8},
    {"JobResume", &IJob::JobResume, 178, 1},
    {"JobRetry", &IJob::JobRetry, 178, 4},
    {"SmartCardRetry", with(&IJob::SmartCardRetry, Contact), 178, 32},
    {"SmartCardRetry", with(&IJob::SmartCardRetry, UHF), 178, 64},
    {"JobCancel", with(&IJob::JobCancel, 0), 163, 2},
    {"EjectCard", &IJob::EjectCard, 178, 5},
    {"EjectCardBack", &IJob::EjectCardBack, 178, 10},
    {"RejectCard", &IJob::RejectCard, 178, 9},
    {"ReturnCardToFeeder", &IJob::ReturnCardToFeeder, 178, 3},
};

// All but the status requests, with which the library looks for a reservation.
std::vector<Header> takeOrders(Rig& rig) {
  // Only the header of each command is kept, which is all the tests compare.
  std::vector<Header> orders;
  for (const simulator::Command& command : rig.printer.commands()) {
    if (command.code != Code::GetStatus) orders.push_back(command);
  }
  // Clearing the record makes each call return just the orders since the last one, so a loop can
  // check member by member.
  rig.printer.clearRecord();
  return orders;
}

// PositionCard also returns an action ID, so it does not fit the table and is tested beside it.
HRESULT position(Rig& rig) { return rig.job->PositionCard(&rig.actionId, &rig.alarm); }

TEST(CardControl, EachMemberSendsItsCommandAndReturnsTheAlarm) {
  Rig rig;
  rig.printCard();
  rig.printer.clearRecord();
  for (const Control& control : kControls) {
    SCOPED_TRACE(control.member);
    const auto code = static_cast<Code>(control.code);
    // The alarm is tied to the expected code. A member that sent another one would not get it, and
    // the -1 set next would remain instead of the 4003 of the row before.
    rig.printer.inject({.kind = FaultKind::Alarm, .command = code, .code = 4003});
    rig.alarm = -1;

    EXPECT_TRUE(ok(control.call(rig.job.Get(), &rig.alarm)));
    EXPECT_EQ(rig.alarm, 4003);
    EXPECT_THAT(takeOrders(rig), ElementsAre(Header{code, control.subCommand, control.parameter}));
  }
}

TEST(CardControl, EachMemberFailsWithThePrintersErrorAndLeavesTheAlarm) {
  Rig rig;
  rig.alarm = -1;
  for (const Control& control : kControls) {
    rig.printer.inject({.kind = FaultKind::PrinterError,
                        .command = static_cast<Code>(control.code),
                        .code = 4003});
    EXPECT_EQ(outcome(control.call(rig.job.Get(), &rig.alarm)),
              failure(control.member, 4003, "Media: Card jam.\r\n"));
  }
  EXPECT_EQ(rig.alarm, -1);
}

TEST(CardControl, OnlyACancelThatNamesItsJobPassesAnotherHostsReservation) {
  // Fixing the next action ID lets the test name the printed job, 57, in its cancel.
  Rig rig({.prepare = [](State& state) { state.jobs.nextActionId = 57; }});
  rig.printCard();
  // The reservation comes after the print, so that there is a job to cancel.
  rig.reserveForAnotherHost();
  rig.printer.clearRecord();

  for (const Control& control : kControls) {
    EXPECT_EQ(outcome(control.call(rig.job.Get(), &rig.alarm)), reservedElsewhere(control.member));
  }
  EXPECT_EQ(outcome(position(rig)), reservedElsewhere("PositionCard"));
  EXPECT_EQ(rig.actionId, 0);
  EXPECT_TRUE(ok(rig.job->JobCancel(57, &rig.alarm)));

  // This one order is all that came from the whole test: the refused members, JobCancel with 0
  // among them, got no further than asking for the status.
  EXPECT_THAT(takeOrders(rig), ElementsAre(Header{Code::CancelAction, 1, 0, 0, 57}));
  EXPECT_EQ(rig.lastJob().state, simulator::JobState::CancelledByUser);
}

TEST(CardControl, ArgumentsAreCheckedAfterTheOpenCheckAndBeforeTheReservation) {
  Rig rig;
  rig.reserveForAnotherHost();
  // The reservation stands, yet the argument is what is reported, so arguments are judged first.
  EXPECT_EQ(outcome(rig.job->SmartCardRetry(None, &rig.alarm)),
            invalidArgument("SmartCardRetry", "Invalid value for parameter 'scType'."));
  EXPECT_EQ(
      outcome(rig.job->JobReprint(256, &rig.alarm)),
      invalidArgument("JobReprint", "Invalid 'copies' value: 256 - min value: 1, max value: 255."));
  EXPECT_EQ(outcome(rig.job->PositionCard(nullptr, &rig.alarm)),
            invalidArgument("PositionCard", "Arguments cannot be NULL."));
  // The full record is read here, not takeOrders, because even a status request would be too much.
  EXPECT_TRUE(rig.printer.commands().empty());

  ASSERT_TRUE(ok(rig.job->Close()));
  // The same bad argument as above now loses to the closed job, which completes the order of the
  // checks.
  EXPECT_EQ(outcome(rig.job->SmartCardRetry(None, &rig.alarm)), notOpen("SmartCardRetry"));
}

TEST(PositionCard, HoldsACardForThePrintThatFollowsAndKeepsItsLayers) {
  Rig rig({.prepare = [](State& state) { state.jobs.pace = simulator::Pace::Immediate; }});
  ASSERT_TRUE(ok(rig.addLayer(Front, Color, bitmap(24))));
  ASSERT_TRUE(ok(rig.control->put_Destination(Hold)));

  ASSERT_TRUE(ok(position(rig)));
  // A copy, taken before the print below becomes the last job.
  const simulator::Job positioning = rig.lastJob();
  EXPECT_EQ(rig.actionId, 1);
  EXPECT_THAT(positioning.document,
              HasSubstr(R"(<card source="1" type="2" copies="1" read="none" thickness="30" )"
                        R"(destination="hold" delete="no_reprint_suppress"/>)"));
  // The layer added above stays with the caller's job and goes out with the print.
  EXPECT_TRUE(positioning.images.empty());
  EXPECT_EQ(positioning.position, "held");

  ASSERT_TRUE(ok(rig.control->put_FeederSource(Internal)));
  ASSERT_TRUE(ok(rig.print()));
  // Two jobs but one exit: the print used the card that was held. It leaves by the hopper, so Hold
  // did not carry over to the print.
  EXPECT_EQ(rig.lastJob().images.at(0).data, bitmap(24));
  EXPECT_THAT(rig.printer.inspect([](const State& state) { return state.cards.exits; }),
              ElementsAre(Exit::Hopper));
}

TEST(PositionCard, SendsNothingIfItsDocumentCannotBeWritten) {
  Rig rig({.prepare = [](State& state) { state.status.encryptionEnabled = true; }});

  // The document is made before the action is started, so a failure there leaves the printer
  // nothing to end.
  EXPECT_THAT(outcome(position(rig)), HasSubstr("PositionCard Failed (65020)"));
  EXPECT_EQ(rig.actionId, 0);
  EXPECT_TRUE(rig.printer.commands(Code::StartAction).empty());
}

TEST(PositionCard, EndsAnActionWhoseDocumentIsRefusedAndNamesIt) {
  Rig rig;
  // WriteData comes after the action has started, so here the action must be ended, and the caller
  // still learns its ID.
  rig.printer.inject({.kind = FaultKind::PrinterError, .command = Code::WriteData, .code = 4003});

  EXPECT_EQ(outcome(position(rig)), failure("PositionCard", 4003, "Media: Card jam.\r\n"));
  EXPECT_EQ(rig.actionId, 1);
  EXPECT_EQ(rig.printer.commands(Code::EndAction).size(), 1U);
  EXPECT_THAT(rig.printCard().document, HasSubstr("<graphic"));
}

}  // namespace
}  // namespace tavrin::test
