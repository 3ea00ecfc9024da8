// The replies that say what a printer is doing, has counted and has stored.
#include "state/reply_test.h"

namespace tavrin {
namespace {

using namespace XMLParser;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;

using StatusReplies = ReplyTest;
using JobReplies = ReplyTest;
using SecureReplies = ReplyTest;

TEST_F(StatusReplies, GiveTheGeneralStatus) {
  const std::string reply = in(
      "get_general_status",
      in("printer_state", "idle") + in("laminator_state", "ready") + in("printer_lock", "locked") +
          in("alarms", "code 0x0FA1") + in("failed_fw_loads", "1F") +
          numbered(
              1, {"error", "warning", "mempool_block_avail", "num_jobs_receiving_or_pending",
                  "num_jobs_inprogress", "num_jobs_done_ok", "num_jobs_done_error",
                  "num_jobs_cancelled", "num_jobs_total", "action_id_next", "param_chg_counter"}));
  EXPECT_THAT(parseGeneralStatus(reply, error),
              FieldsAre("idle", "ready", 4001, 1, 2, 31, 3, 4, 5, 6, 7, 8, 9, 10, 11, "locked"));
}

TEST_F(StatusReplies, LabelEachSensorOfTheirOwnSectionInDocumentOrder) {
  const std::string reply =
      in("get_sensor_status",
         in("sensor_states", numbered(1, {"card_exit_blocked", "voltage_24", "door_open"}) +
                                 "<card_edge_blocked/>") +
             in("sensor_values", numbered(4, {"voltage_24", "voltage_24"}) +
                                     in("platen_temp128", "64") + in("platen_temp128", "1.28e12")) +
             in("laminator_sensor_states",
                numbered(6, {"laminator_door_open", "laminator_entry_blocked"})) +
             in("laminator_sensor_values", numbered(8, {"laminator_top_temp"})));
  EXPECT_THAT(parseSensorStates(reply, error), ElementsAre("CardExitBlocked: 1", "DoorOpen: 3"));
  EXPECT_THAT(parseSensorValues(reply, error),
              ElementsAre("Voltage24: 4", "Voltage24: 5", "PlatenTemperature: 0.50",
                          "PlatenTemperature: 10000000000.00"));
  EXPECT_THAT(parseLaminatorSensorStates(reply, error),
              ElementsAre("DoorOpen: 6", "EntryBlocked: 7"));
  EXPECT_THAT(parseLaminatorSensorValues(reply, error), ElementsAre("TopTemperature: 8"));
  EXPECT_THAT(
      parseLaminatorUpTimes(in("get_laminator_up_times/laminator_total_up_time", "9"), error),
      ElementsAre("TotalUpTime: 9"));
}

TEST_F(StatusReplies, LabelWirelessCountersByTheirGroup) {
  const std::string reply =
      in("get_wireless_status", numbered(1, {"state", "octets"}) +
                                    in("in", numbered(3, {"errors", "octets", "state"})) +
                                    in("out/octets", "6") + in("link_lost", "7"));
  EXPECT_THAT(parseWirelessStatus(reply, error),
              ElementsAre("State: 1", "ReceiveErrors: 3", "BytesReceived: 4", "BytesSent: 6",
                          "LinkLost: 7"));
  EXPECT_THAT(
      parseWirelessRadioStatus(
          in("get_wireless_radio_status", numbered(1, {"rts_success", "rtssuccess"})), error),
      ElementsAre("RTSSuccessRate: 1", "RTSSuccess: 2"));
}

TEST_F(StatusReplies, TellWhetherAScanHasFoundAnything) {
  EXPECT_TRUE(hasAccessPoints("<AccessPoints><AccessPoint/></AccessPoints>"));
  EXPECT_FALSE(hasAccessPoints("<AccessPoints/>"));
  EXPECT_FALSE(hasAccessPoints("<AccessPoints><AccessPoint/>"));
}

TEST_F(StatusReplies, GiveTheCounters) {
  const std::string reply =
      in("get_count", numbered(1, {"total_cards_done", "total_cards_done_since_last_cleaning",
                                   "num_cards_in_reject_bin", "total_cards_rejected",
                                   "laminator_cards_laminated", "laminator_cards_processed"}));
  EXPECT_EQ(parseTotalCardCount(reply, error), 1);
  EXPECT_EQ(parseCardsSinceCleaning(reply, error), 2);
  EXPECT_THAT(parseRejectedCards(reply, error), FieldsAre(3, 4));
  EXPECT_THAT(parseLaminatorCardCount(reply, error), FieldsAre(5, 6));
  EXPECT_THAT(parseRejectedCards(in("get_count/total_cards_rejected", "4"), error),
              FieldsAre(0, 4));
  EXPECT_EQ(parseFreeMemory(in("get_free_flash/bytes_free", "7"), MemoryType::Flash, error), 7);
  EXPECT_EQ(parseFreeMemory(in("get_free_ram/bytes_free", "8"), MemoryType::RAM, error), 8);
}

TEST_F(StatusReplies, ListTheFileSystem) {
  const std::string entries =
      in("entry", in("name", "A") + in("name", "B")) + in("entry/size", "1") + in("entry/name", "");
  EXPECT_THAT(parseVolumeList(in("volumelist", entries), error), ElementsAre("A\\", "B\\"));
  EXPECT_THAT(parseDirectoryList(in("dirlist/list_dirs", entries), error), ElementsAre("A", "B"));
  EXPECT_THAT(parseFileList(in("dirlist/list_files", entries), error), ElementsAre("A", "B"));
  EXPECT_THAT(parseFileList(in("dirlist/list_dirs", entries), error), IsEmpty());

  const std::string longName(300, 'n');
  EXPECT_THAT(parseFileList(in("dirlist/list_files/entry/name", longName), error),
              ElementsAre(longName.substr(0, 260)));
}

TEST_F(JobReplies, GiveAJobsStatus) {
  constexpr std::string_view kReply = R"(<get_job_status>
    <action_id>9</action_id><uuid>u</uuid><ready_for_next_job>yes</ready_for_next_job>
    <status_printing><print_state>printing</print_state><error_code>4001</error_code>
      <position_in_transport>flipper</position_in_transport>
      <copies_done>2</copies_done><copies_total_specified>3</copies_total_specified>
    </status_printing><error_code>1</error_code>
    <status_mag><mag_state>m</mag_state></status_mag>
    <status_contact><contact_state>c</contact_state></status_contact>
    <status_contactless><contactless_state>l</contactless_state></status_contactless>
    </get_job_status>)";
  job.jobStatus.actionId = 5;
  EXPECT_EQ(parseJobStatus(kReply, job, error), 0U);
  EXPECT_THAT(job.jobStatus,
              FieldsAre(5, "u", true, "printing", "flipper", 4001, 2, 3, "m", "c", "l"));
  EXPECT_THAT(parseJobPrintState(kReply), FieldsAre("printing", 4001));
  EXPECT_THAT(parseJobPrintState(kReply.substr(0, 200)), FieldsAre("", std::nullopt));
}

TEST_F(JobReplies, ALaminatorFaultIsAnAlarm) {
  const std::pair<const char*, std::uint32_t> cases[] = {
      {"unknown", 17003}, {"init_error", 17002}, {"door_open", 17038}, {"idle", 0}};
  for (const auto& [state, alarm] : cases) {
    EXPECT_EQ(
        parseJobStatus(in("get_job_status/status_printing/laminator_state", state), job, error),
        alarm);
  }
}

TEST_F(JobReplies, ListALineForEachJob) {
  const std::string reply =
      in("get_job_list", in("job", numbered(1, {"action_id", "uuid", "print_state"})) +
                             "<other/><job/>" + in("job", numbered(4, {"uuid", "action_id"})));
  EXPECT_THAT(parseJobList(reply, error),
              ElementsAre("ActionID: 1, UUID: 2, Status: 3", "", "UUID: 4, ActionID: 5, "));
}

TEST_F(JobReplies, GiveTheRequestedTracksDecodedOnce) {
  const std::string reply = in("data/mag", in("track1", "A&amp;lt;B&gt;") + in("track2", "2"));
  EXPECT_THAT(parseGetData(reply, {.trackMask = 3}, error), ElementsAre("A&lt;B>", "2"));
  EXPECT_EQ(takeError(), 0);
  EXPECT_THAT(parseGetData(reply, {.trackMask = 6}, error), ElementsAre("2"));
  EXPECT_EQ(takeError(), 65009);
}

TEST_F(JobReplies, GiveABarcodeWholeAndExact) {
  const std::string data = "@\n\x1E\rANSI\r\n" + std::string(1000, 'x');
  const auto read = [&](std::string_view attributes) {
    return parseGetData(
        fmt::format("<data><barcode {}>{}<![CDATA[<]]></barcode></data>", attributes, data),
        {.kind = DataRequest::Kind::Barcode}, error);
  };
  EXPECT_THAT(read(R"(type="0x11")"), ElementsAre("PDF-417", data + "<"));
  EXPECT_THAT(read(R"(type="11")"), ElementsAre("EAN-13", data + "<"));
  EXPECT_THAT(read(""), ElementsAre("", data + "<"));
}

TEST_F(JobReplies, RefuseTheDataOfAnotherAction) {
  const auto read = [&](std::int32_t actionId) {
    return parseGetData(R"(<data action_id="7"><mag><track1>A</track1></mag></data>)",
                        {.trackMask = 1, .actionId = actionId, .wrongActionErrorId = 9001}, error);
  };
  EXPECT_THAT(read(5), IsEmpty());
  EXPECT_EQ(error.getDescription(), "ActionID mismatch: expected 5, received 7");
  EXPECT_EQ(takeError(), 9001);
  EXPECT_THAT(read(0), IsEmpty());
  EXPECT_EQ(error.getDescription(), "Invalid ActionID");
  EXPECT_EQ(takeError(), 9001);
  EXPECT_THAT(read(7), ElementsAre("A"));
}

TEST_F(SecureReplies, GiveTheNonceAndTheKeys) {
  EXPECT_EQ(parseNonce("<nonce>0x12AB</nonce>", error), "12AB");
  EXPECT_EQ(parseNonce("<nonce/>", error), "");

  const std::string keys = in(
      "keys", numbered(1, {"host_authentication_key", "data_encryption_key", "printer_lock_key"}));
  EXPECT_EQ(parseHostAuthenticationKey(keys, error).view(), "1");
  EXPECT_EQ(parseDataEncryptionKey(keys, error).view(), "2");
  EXPECT_EQ(parsePrinterLockKey(keys, error).view(), "3");
}

TEST_F(SecureReplies, RefuseAnInterimKeyThatIsTrivialOrTooLong) {
  const auto parse = [&](const char* text) {
    return parsePrinterInterimKey(in("diffie_hellman/printer_interim_key", text), error);
  };
  for (const char* text : {"", "0x", "0x0", "0x0001", "0xzz", "0x10123456789ABCDEF"}) {
    parse(text);
    EXPECT_EQ(takeError(), 65014) << text;
  }
  EXPECT_EQ(parse("0x2"), 2U);
  EXPECT_EQ(parse("0xabc"), 0xABCU);
  EXPECT_EQ(parse("0xFEDCBA9876543210"), 0xFEDCBA9876543210U);
}

}  // namespace
}  // namespace tavrin
