// Reading stripes and barcodes. Every read that reaches the printer takes at least a second.
#include <fmt/core.h>

#include "support/event_capture.h"
#include "system/printer_fixture.h"

namespace tavrin::test {
namespace {

using simulator::Fault;
using simulator::Pace;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

struct ReadRig : Rig {
  explicit ReadRig(Pace pace = Pace::Immediate, Family family = Family::Series8,
                   const std::string& firmware = "V1.02.07.03")
      : Rig({.family = family, .prepare = [&](State& state) {
               state.identity.firmwareVersion = firmware;
               state.capabilities.barcodeReader = true;
               state.cards.stock = {{"ONE", "2", "3"}, "4711"};
               state.jobs.pace = pace;
             }}) {}

  HRESULT readTracks(int wanted = Track1Data) {
    return job->ReadMagData(static_cast<DataSourceEnum>(wanted), &tracks[0], &tracks[1], &tracks[2],
                            &actionId, &alarm);
  }
  HRESULT readBarcode() { return job->ReadBarcodeData(&symbology, &barcode, &actionId, &alarm); }

  bool hasCancelled() const { return !printer.commands(Code::CancelAction).empty(); }

  OutText tracks[3];
  OutText symbology;
  OutText barcode;
};

Fault onPoll(FaultKind kind) {
  return {.kind = kind, .command = Code::GetStatus, .subCommand = simulator::kJobStatus};
}

Fault pollSays(const char* state, int errorCode = 0) {
  Fault fault = onPoll(FaultKind::Canned);
  fault.data = fmt::format(
      "<get_job_status><status_printing><print_state>{}</print_state>"
      "<error_code>{}</error_code></status_printing></get_job_status>",
      state, errorCode);
  return fault;
}

Fault fetchGives(const char* data) {
  return {.kind = FaultKind::Canned, .command = Code::GetData, .data = data};
}

const std::string kMagTimeOut =
    failure("ReadMagData", 65026, "Timeout during magnetic data read operation.");

TEST(Reading, ATrackWithMarkupCharactersComesBackAsItWasWritten) {
  ReadRig rig;
  const _bstr_t written = L"A&B <C> \"D\" 'E' &AMP;";
  ASSERT_TRUE(ok(rig.control->put_Destination(Hold)));
  ASSERT_TRUE(
      ok(rig.job->MagDataOnly(1, written, _bstr_t(L"1<2"), nullptr, &rig.actionId, &rig.alarm)));

  ASSERT_TRUE(ok(rig.control->put_FeederSource(Internal)));
  ASSERT_TRUE(ok(rig.readTracks(Track1Data | Track2Data | Track3Data)));
  EXPECT_EQ(rig.tracks[0].str(), "A&B <C> \"D\" 'E' &AMP;");
  EXPECT_EQ(rig.tracks[1].str(), "1<2");
  EXPECT_EQ(rig.tracks[2].str(), "3");
  EXPECT_EQ(rig.actionId, 2);
}

// As a card whose stripe holds the bytes of katakana or of another code page is copied.
TEST(Reading, ATrackCopiedToAnotherCardKeepsEveryByte) {
  const std::string track = "\x81\x8A\x9F\xB1\xDF";
  ReadRig rig;
  rig.printer.change([&](State& state) {
    state.cards.stock.tracks[0] = track;
    state.capabilities.magEncoder = "iso,jis";
  });
  ASSERT_TRUE(ok(rig.readTracks()));
  EXPECT_EQ(rig.tracks[0].str(), narrow(L"\x81\x8A\x9F\xB1\xDF"));

  ASSERT_TRUE(ok(rig.control->put_MagEncodingType(JIS)));  // whose tracks take any character
  ASSERT_TRUE(ok(rig.job->MagDataOnly(1, _bstr_t(L"\x81\x8A\x9F\xB1\xDF"), nullptr, nullptr,
                                      &rig.actionId, &rig.alarm)));
  EXPECT_THAT(rig.lastJob().document, HasSubstr(">" + track + "<"));
}

TEST(Reading, WritesOnlyTheTracksThatWereAskedForAndDropsTheLayersUnsent) {
  ReadRig rig(Pace::OnStatusRequest);
  ASSERT_TRUE(ok(rig.addLayer(Front, Color, bitmap(24))));
  BSTR unasked = nullptr;

  ASSERT_TRUE(ok(rig.job->ReadMagData(Track3Data, nullptr, &unasked, &rig.tracks[2], &rig.actionId,
                                      &rig.alarm)));
  EXPECT_EQ(unasked, nullptr);
  EXPECT_EQ(rig.tracks[2].str(), "3");
  EXPECT_EQ(static_cast<simulator::Header>(rig.printer.commands().back()),
            (simulator::Header{Code::GetData, 0, 4, 0, 4096}));
  EXPECT_THAT(rig.lastJob().document, HasSubstr(R"(copies="1" read="mag")"));
  EXPECT_THAT(rig.lastJob().document, Not(HasSubstr("<side")));
  EXPECT_TRUE(rig.lastJob().images.empty());
  EXPECT_EQ(outcome(rig.print()),
            failure("PrintGraphicsLayers", 65011, "SDK: Empty/Invalid Data Structure.\r\n"));
}

TEST(Reading, ALongBarcodeComesBackWhole) {
  ReadRig rig;
  std::string text;
  for (int field = 0; field < 200; ++field) text += fmt::format("DAQ{:05}&\n", field);
  ASSERT_EQ(text.size(), 2000U);
  rig.printer.change([&](State& state) { state.cards.stock = {.barcode = text, .symbology = 17}; });

  ASSERT_TRUE(ok(rig.readBarcode()));
  EXPECT_EQ(rig.symbology.str(), "PDF-417");
  EXPECT_EQ(rig.barcode.str(), text);
}

TEST(Reading, ReturnsAndLogsTheAlarmOfTheSend) {
  ReadRig rig;
  ASSERT_TRUE(ok(rig.job->put_EventLogLevel(AlarmEvents)));
  const EventCapture events(GetModuleHandleW(libraryPath().c_str()));
  rig.printer.inject({.kind = FaultKind::Alarm, .command = Code::EndAction, .code = 4016});
  rig.printer.inject({.kind = FaultKind::Alarm, .command = Code::GetData, .code = 4003});

  ASSERT_TRUE(ok(rig.readTracks()));
  EXPECT_EQ(rig.alarm, 4016);
  ASSERT_EQ(events.records().size(), 1U);
  EXPECT_EQ(events.records()[0].type, EVENTLOG_WARNING_TYPE);
  EXPECT_EQ(events.records()[0].id, 0xC0000000 + 4016);
  EXPECT_THAT(events.records()[0].inserts, ElementsAre(HasSubstr("ReadMagData")));
}

TEST(Reading, WaitsForABusyPrinter) {
  ReadRig rig;
  rig.printer.inject(onPoll(FaultKind::Busy));
  rig.printer.inject(pollSays("in_progress", 3002));

  ASSERT_TRUE(ok(rig.readTracks()));
  EXPECT_EQ(rig.tracks[0].str(), "ONE");
  EXPECT_EQ(rig.printer.inspect([](const State& state) { return state.faults.struck; }), 2);
  EXPECT_FALSE(rig.hasCancelled());
}

TEST(Reading, ATimeOutCancelsTheJobOnlyIfTheLastPollWasRefused) {
  writeSettings("CommDelay: 0\r\nReadMagDataTimeout: 0\r\n");
  ReadRig rig(Pace::Manual);
  EXPECT_EQ(outcome(rig.readTracks()), kMagTimeOut);
  EXPECT_FALSE(rig.hasCancelled());

  rig.printer.inject(onPoll(FaultKind::Busy));
  EXPECT_EQ(outcome(rig.readTracks()), kMagTimeOut);
  EXPECT_EQ(rig.lastJob().state, simulator::JobState::CancelledByUser);
}

TEST(Reading, ABarcodeHasATimeOutOfItsOwn) {
  writeSettings("CommDelay: 0\r\nBarcodeReadTimeout: 1200\r\n");
  ReadRig rig(Pace::Manual);
  const auto start = std::chrono::steady_clock::now();

  EXPECT_EQ(outcome(rig.readBarcode()),
            failure("ReadBarcodeData", 65026, "Timeout during barcode data read operation."));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2200));
  EXPECT_EQ(rig.actionId, 1);
}

TEST(Reading, CleaningUpEndsTheWaitOnlyOnSomeSeries8Firmware) {
  writeSettings("CommDelay: 0\r\nReadMagDataTimeout: 0\r\n");
  const std::tuple<Family, const char*, std::string> cases[] = {
      {Family::Series8, "V1.02.06.07", "S_OK"},      {Family::Series8, "V1.02.06.08", kMagTimeOut},
      {Family::Series8, "V1.02.06.13", kMagTimeOut}, {Family::Series8, "V1.02.06.14", "S_OK"},
      {Family::Series9, "V1.02.06.14", kMagTimeOut},
  };
  for (const auto& [family, firmware, expected] : cases) {
    ReadRig rig(Pace::Immediate, family, firmware);
    rig.printer.inject(pollSays("cleaning_up"));
    EXPECT_EQ(outcome(rig.readTracks()), expected) << firmware;
  }
}

TEST(Reading, ASeries8ThatWillNotTellItsFirmwareIsAskedOnceARead) {
  writeSettings("CommDelay: 0\r\nReadMagDataTimeout: 1400\r\n");
  ReadRig rig(Pace::Manual, Family::Series8, "V1.02.06.07");
  Fault cleaningUp = pollSays("cleaning_up");
  cleaningUp.times = simulator::kAlways;
  rig.printer.inject(cleaningUp);
  rig.printer.inject({.kind = FaultKind::PrinterError,
                      .command = Code::GetPrinterId,
                      .times = simulator::kAlways});

  for (const size_t reads : {1U, 2U}) {
    EXPECT_EQ(outcome(rig.readTracks()), kMagTimeOut);
    EXPECT_EQ(rig.printer.commands(Code::GetPrinterId).size(), reads);
  }
  // Each read has polled three times.
  EXPECT_GE(std::ranges::count(rig.printer.commands(Code::GetStatus), simulator::kJobStatus,
                               &simulator::Command::subCommand),
            6);
}

TEST(Reading, AJobThatFailsInThePrinterFailsTheReadWithoutACancel) {
  ReadRig rig;
  for (const char* state : {"done_error", "cancelled_by_error"}) {
    rig.printer.inject(pollSays(state));
    const std::string result = outcome(rig.readTracks());
    EXPECT_EQ(result,
              failure("ReadMagData", 65015, fmt::format("ActionID {}: {}", rig.actionId, state)));
  }
  rig.printer.change([](State& state) { state.cards.stock.barcode.clear(); });
  EXPECT_EQ(outcome(rig.readBarcode()),
            failure("ReadBarcodeData", 20003, "Barcode: No data read.\r\n"));
  EXPECT_FALSE(rig.hasCancelled());
}

TEST(Reading, AFailedExchangeCancelsTheJobAndIsReportedEvenIfTheCancelFails) {
  ReadRig rig;
  Fault jam = onPoll(FaultKind::PrinterError);
  jam.code = 4003;
  const std::pair<Fault, std::string> cases[] = {
      {jam, failure("ReadMagData", 4003, "Media: Card jam.\r\n")},
      {fetchGives(""), noData("ReadMagData")},
      {fetchGives(R"(<data action_id="9"><mag><track1>OTHER</track1></mag></data>)"),
       failure("ReadMagData", 9001, "ActionID mismatch: expected 3, received 9")},
  };
  rig.printer.inject({.kind = FaultKind::PrinterError,
                      .command = Code::CancelAction,
                      .times = simulator::kAlways});
  for (const auto& [fault, expected] : cases) {
    rig.printer.inject(fault);
    EXPECT_EQ(outcome(rig.readTracks()), expected);
    EXPECT_EQ(static_cast<simulator::Header>(rig.printer.commands().back()),
              (simulator::Header{Code::CancelAction, 1, 0, 0, rig.lastJob().actionId}));
  }
  EXPECT_THAT(rig.printCard().document, HasSubstr(R"(read="none")"));
}

TEST(Reading, ACancelThatReentersEndsItAndEachCallReportsUnderItsOwnName) {
  ReadRig rig(Pace::Manual);
  Texts cancels;
  reenter([&] {
    short alarm = 0;
    cancels.push_back(outcome(rig.job->JobCancel(99, &alarm)));
    cancels.push_back(outcome(rig.job->JobCancel(rig.actionId, &alarm)));
  });

  EXPECT_EQ(outcome(rig.readTracks()),
            failure("ReadMagData", 65015, "ActionID 1: cancelled_by_user"));
  EXPECT_THAT(cancels, ElementsAre(HasSubstr("JobCancel Failed (13003)"), "S_OK"));
}

TEST(Reading, ChecksTheReaderThenTheReservationThenTheArguments) {
  {
    Rig bare({.prepare = [](State& state) { state.capabilities.magEncoder = "none"; }});
    bare.reserveForAnotherHost();
    EXPECT_THAT(outcome(bare.job->ReadMagData(NoData, nullptr, nullptr, nullptr, &bare.actionId,
                                              &bare.alarm)),
                HasSubstr("ReadMagData Failed (1013)"));
    EXPECT_EQ(outcome(bare.job->ReadBarcodeData(nullptr, nullptr, nullptr, &bare.alarm)),
              failure("ReadBarcodeData", 65029, "SDK: Barcode reader is not available.\r\n"));
  }

  ReadRig rig;
  const auto readBarcode = [&](BSTR* type, BSTR* data) {
    return outcome(rig.job->ReadBarcodeData(type, data, nullptr, &rig.alarm));
  };
  BSTR text = nullptr;
  EXPECT_EQ(readBarcode(nullptr, nullptr),
            invalidArgument("ReadBarcodeData", "Argument 'barcodeData' is NULL."));
  EXPECT_EQ(readBarcode(nullptr, &text),
            invalidArgument("ReadBarcodeData", "Argument 'barcodeType' is NULL."));
  EXPECT_EQ(readBarcode(&text, &text),
            invalidArgument("ReadBarcodeData", "Argument 'actionID' is NULL."));
  for (const int source : {NoData, BarcodeData}) {
    EXPECT_EQ(outcome(rig.readTracks(source)),
              invalidArgument("ReadMagData", "Invalid DataSource."));
  }
  EXPECT_EQ(
      outcome(rig.job->ReadMagData(Track2Data, &text, nullptr, &text, &rig.actionId, &rig.alarm)),
      invalidArgument("ReadMagData", "Argument 'track2Data' is NULL."));
  EXPECT_EQ(outcome(rig.job->ReadMagData(Track1Data, &text, &text, &text, nullptr, &rig.alarm)),
            invalidArgument("ReadMagData", "Arguments cannot be NULL."));

  rig.reserveForAnotherHost();
  EXPECT_EQ(outcome(rig.readTracks(NoData)), reservedElsewhere("ReadMagData"));
  EXPECT_EQ(readBarcode(nullptr, nullptr), reservedElsewhere("ReadBarcodeData"));
  EXPECT_TRUE(rig.printer.commands(Code::StartAction).empty());
}

}  // namespace
}  // namespace tavrin::test
