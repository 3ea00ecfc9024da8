#include <limits>

#include "core/scope_string.h"
#include "operations/scripted_printer.h"
#include "platform/handle.h"
#include "support/event_capture.h"

namespace tavrin {
namespace {

using namespace std::chrono_literals;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Reply = ScriptedPrinter::Reply;
using Request = ScriptedPrinter::Request;

using Queries = HelpersTest;
using PrinterSettings = HelpersTest;

constexpr char kConfiguration[] = R"(<configuration>
  <usb_timeout><read min="1" max="90">60</read><write min="1" max="90">1</write></usb_timeout>
  <cleaning_thresholds><alcohol_card_cleaning>500</alcohol_card_cleaning></cleaning_thresholds>
  <mech_adjustments>
    <card_mag_x_offset min="-10" max="10">0</card_mag_x_offset>
    <card_smart_card_x_offset min="-20" max="20">0</card_smart_card_x_offset>
    <card_smart_card_mifare_x_offset min="-30" max="30">0</card_smart_card_mifare_x_offset>
  </mech_adjustments>
</configuration>)";

TEST_F(Queries, AnEmptyReplyFailsAndLeavesTheCacheButNotItsMark) {
  capabilities.hasLaminator = capabilities.capabilitiesValid = true;
  helpers.getCapabilities(response, error);
  EXPECT_EQ(takeError(), 65007);
  EXPECT_TRUE(capabilities.hasLaminator);
  EXPECT_FALSE(capabilities.capabilitiesValid);

  helpers.getDeviceInfo(response, error);
  EXPECT_EQ(takeError(), 0);
  EXPECT_EQ(config.model, "QLT Series 8");
}

TEST_F(Queries, FailBeforeThereIsAPrinter) {
  Helpers(job, config, capabilities, jobControl, xmlConfig).getConfigData(response, error);
  EXPECT_EQ(takeError(), 65001);
}

TEST_F(Queries, TheUsbTimeoutsOnlyGrowToOutlastThePrinters) {
  script.on(kGetConfiguration, Reply{kConfiguration});
  helpers.getConfigData(response, error);
  EXPECT_EQ(printer.getReadTimeout(), 61s);
  EXPECT_EQ(printer.getWriteTimeout(), 5s);
}

TEST_F(Queries, TheMediaReadWaitsForABusyPrinterButNotForEver) {
  script.on(kGetStatus, Reply{.error = 3002});
  helpers.getMediaStatus(response, error);
  EXPECT_EQ(takeError(), 3002);
  EXPECT_EQ(pauses.size(), 400u);
  EXPECT_THAT(pauses, Each(150));

  duringPause = [&] {
    script.on(kGetStatus, Reply{"<get_media_status><ribbon><description>YMCKO</description>"
                                "</ribbon></get_media_status>"});
    return true;
  };
  EXPECT_EQ(helpers.validatePrintType(PrintType::MonoK, error), "ymcko");
  EXPECT_EQ(takeError(), 0);
}

TEST_F(Queries, AWaitEndsWhenItsThreadIsStoppedOrThePrinterIsClosed) {
  script.on(kGetStatus, Reply{.error = 3002});
  duringPause = [] { return false; };
  helpers.getMediaStatus(response, error);
  EXPECT_EQ(takeError(), 3002);

  duringPause = [&] {
    printer.close();
    return true;
  };
  helpers.getMediaStatus(response, error);
  EXPECT_EQ(takeError(), 65001);
  EXPECT_EQ(script.requests.size(), 2u);
}

TEST_F(Queries, TheJobListsBufferDoublesUpToABound) {
  script.on(kGetStatus, [](const Request& request) {
    if (request.parameter < 300'000) return Reply{.error = 3009};
    return Reply{"<get_job_list/>"};
  });
  helpers.getJobList(response, error);
  EXPECT_EQ(takeError(), 0);
  EXPECT_EQ(script.requests.back().parameter, 327'680u);

  script.on(kGetStatus, Reply{.error = 3009});
  helpers.getJobList(response, error);
  EXPECT_EQ(takeError(), 3009);
  EXPECT_EQ(script.requests.back().parameter, 41'943'040u);
}

TEST_F(Queries, AScanEndsWithItsFirstAccessPointOrItsTime) {
  script.on(kGetStatus, Reply{"<AccessPoints/>"});
  helpers.getWirelessAccessPoints(-1, 4096, response, error);
  EXPECT_EQ(takeError(), 65026);

  constexpr char kFound[] = "<AccessPoints><AccessPoint>a</AccessPoint></AccessPoints>";
  duringPause = [&] {
    script.on(kGetStatus, Reply{kFound});
    return true;
  };
  EXPECT_EQ(helpers.getWirelessAccessPoints(std::numeric_limits<std::int32_t>::max(), 4096,
                                            response, error),
            kFound);
  EXPECT_THAT(pauses, ElementsAre(250));
}

TEST_F(Queries, TheGeneralStatusReportsAFailedReadAndALockThatCannotBeHad) {
  const GeneralStatus status = helpers.getGeneralStatus(response, error);
  EXPECT_EQ(takeError(), 65007);
  EXPECT_EQ(status.error, 0);
  EXPECT_EQ(status.num_jobs_total, -1);

  // An event under the mutex's name fails the lock as a time-out does, without the long wait.
  const Handle squatter(CreateEventA(nullptr, FALSE, FALSE, "Global\\GeneralStatus"));
  helpers.getGeneralStatus(response, error);
  EXPECT_EQ(takeError(), 65017);
  EXPECT_EQ(script.requests.size(), 1u);
}

TEST_F(Queries, ALaminatorFaultIsTheAlarmUnlessTheHeaderHasOne) {
  for (const auto& [inHeader, expected] : {std::pair{0, 17038u}, std::pair{4001, 4001u}}) {
    script.on(kGetStatus,
              Reply{.data = "<get_job_status><status_printing><laminator_state>door_open"
                            "</laminator_state></status_printing></get_job_status>",
                    .alarm = static_cast<std::uint16_t>(inHeader)});
    helpers.getJobStatus(response, error);
    EXPECT_EQ(response.alarmCode, expected);
  }
}

TEST_F(Queries, OnlyAnotherHostsPositiveTokenIsAForeignSession) {
  printer.setReservationToken(5);
  const std::pair<std::uint32_t, std::int32_t> cases[] = {
      {0, 0}, {5, 0}, {6, 65018}, {0x80000000, 0}};
  for (const auto& [token, id] : cases) {
    script.on(kGetStatus, Reply{.token = token});
    helpers.isDeviceInSession(error);
    EXPECT_EQ(takeError(), id) << token;
  }
}

TEST_F(Queries, AnAlarmIsLoggedAtTheAlarmLevelsAndRaisedOnlyOnRequest) {
  const EventCapture events;
  const ScopeString method("ReadMagData");
  for (const int level : {-1, 0, 1, 2, 3, 4}) {
    helpers.setLogAlarms(EventLogLevel{level});
    helpers.reportAlarm(4001);
  }
  ASSERT_EQ(events.records().size(), 2u);
  EXPECT_EQ(events.records()[0].type, EVENTLOG_WARNING_TYPE);
  EXPECT_EQ(events.records()[0].id, 0xC0000FA1u);
  EXPECT_THAT(events.records()[0].inserts,
              ElementsAre("Device: Q8A123400567\r\nReadMagData Alarm (4001) - "));

  EXPECT_NO_THROW(Helpers::checkForError({.alarmCode = 4001}, error));
  EXPECT_THROW(Helpers::checkForError({.alarmCode = 4001}, error, Alarms::Raise), Error);
}

TEST_F(Queries, OverdueCleaningIsANegativeNumberOfCards) {
  config.isDunmir = true;
  script.on(kGetStatus, Reply{"<get_count><total_cards_done_since_last_cleaning>510"
                              "</total_cards_done_since_last_cleaning></get_count>"});
  EXPECT_EQ(helpers.getStatusMessageString(7047), L"");  // the interval can't be read
  script.on(kGetConfiguration, Reply{kConfiguration});
  EXPECT_EQ(helpers.getStatusMessageString(7047), L"Cleaning required in -10 cards.");
}

TEST_F(Queries, ClearingTheCachesKeepsTheModelFlagsAndTheFirmwareVersion) {
  config.firmwareVersion = "V6.01.04.18";
  config.printerIdValid = config.ribbonDataValid = config.laminateDataValid = true;
  job.availableCards.resize(1);

  helpers.clearAllCachedInfo();

  EXPECT_TRUE(config.isAstrel);
  EXPECT_EQ(config.firmwareVersion, "V6.01.04.18");
  EXPECT_FALSE(config.printerIdValid || config.ribbonDataValid || config.laminateDataValid);
  EXPECT_THAT(job.availableCards, IsEmpty());
}

TEST_F(PrinterSettings, AnOffsetIsCheckedAgainstFreshLimitsOrFailsWithTheirRead) {
  script.on(kGetConfiguration, Reply{.error = 3002});
  helpers.setEncoderOffsets(5, 5, response, error);
  EXPECT_EQ(takeError(), 3002);
  helpers.setMifareEncoderOffset(5, response, error);
  EXPECT_EQ(takeError(), 3002);

  script.on(kGetConfiguration, Reply{kConfiguration});
  const auto takeText = [&] { return std::exchange(error, {}).getDescription(); };
  helpers.setEncoderOffsets(11, 21, response, error);
  EXPECT_EQ(takeText(), "Invalid Magnetic Offset value: 11 - min value: -10, max value: 10.");
  helpers.setEncoderOffsets({}, 21, response, error);
  EXPECT_EQ(takeText(), "Invalid Smartcard Offset value: 21 - min value: -20, max value: 20.");
  helpers.setMifareEncoderOffset(-31, response, error);
  EXPECT_EQ(takeText(), "Invalid Smartcard Offset value: -31 - min value: -30, max value: 30.");
  EXPECT_THAT(script.codes(), Each(kGetConfiguration));

  script.requests.clear();
  helpers.setMifareEncoderOffset(-30, response, error);
  EXPECT_THAT(script.codes(), ElementsAre(kSetConfiguration, kGetConfiguration));
  EXPECT_THAT(pauses, ElementsAre(100));
}

TEST_F(PrinterSettings, TheClockIsCheckedFromTheMonthOnAndSetOnlyIfThereIsOne) {
  config.clock = {{1, 12}, {1, 31}, {2000, 9999}, {0, 23}, {0, 59}};
  helpers.setClock({13, 32, 2020, 0, 0}, response, error);
  EXPECT_EQ(error.getDescription(), "Invalid value for 'month': 13 - min value: 1, max value: 12.");
  EXPECT_EQ(takeError(), 65008);
  helpers.setCurrentTime(error);
  EXPECT_THAT(script.codes(), IsEmpty());

  config.clockSupported = true;
  helpers.setCurrentTime(error);
  ASSERT_THAT(script.codes(), ElementsAre(kSetConfiguration));
  EXPECT_THAT(script.requests[0].payload, HasSubstr("<year>"));
}

TEST_F(PrinterSettings, ARefusedDocumentIsNotRereadAndItsChangesAreDropped) {
  script.on(kSetConfiguration, Reply{.error = 3002});
  xmlConfig.setHeadResistance(2345);
  helpers.sendConfiguration(xmlConfig.BuildConfiguration(), Reread::Yes, response, error);
  EXPECT_EQ(takeError(), 3002);
  EXPECT_THAT(script.codes(), ElementsAre(kSetConfiguration));
  EXPECT_THAT(xmlConfig.BuildConfiguration().view(), testing::Not(HasSubstr("2345")));
}

}  // namespace
}  // namespace tavrin
