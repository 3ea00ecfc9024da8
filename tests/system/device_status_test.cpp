// What the Device object reads of a running printer, and its operator panel.
#include "system/device_fixture.h"

namespace tavrin::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Three outcomes are covered: a parsed reply through both forms of the call, a refused read, and a
// read of the simulated printer's own state. A refusal must leave values that can't be mistaken
// for a reading, so the results of an earlier call may not survive it.
TEST(DeviceStatus, GivesTheGeneralStatusEvenOfAFailedRead) {
  Rig rig;
  // The numbers run from 1 to 8 in document order, so two results that changed places would show
  // up in the array.
  const std::string reply =
      "<get_general_status><printer_state>printing</printer_state><error>1</error>"
      "<warning>2</warning><num_jobs_receiving_or_pending>3</num_jobs_receiving_or_pending>"
      "<num_jobs_inprogress>4</num_jobs_inprogress><num_jobs_done_ok>5</num_jobs_done_ok>"
      "<num_jobs_done_error>6</num_jobs_done_error><num_jobs_total>7</num_jobs_total>"
      "<action_id_next>8</action_id_next></get_general_status>";
  OutText state;
  std::array<LONG, 8> n{};
  const auto readEx = [&] {
    return rig.device->GetPrinterStatusEx(&state, &n[0], &n[1], &n[2], &n[3], &n[4], &n[5], &n[6],
                                          &n[7], &rig.alarm);
  };

  answerNext(rig, Code::GetStatus, reply);
  // This form has no argument for the warning, so n[1] is skipped and keeps the 0 it was
  // initialised with, while the later elements still get 3 to 8.
  EXPECT_TRUE(ok(rig.device->GetPrinterStatus(&state, &n[0], &n[2], &n[3], &n[4], &n[5], &n[6],
                                              &n[7], &rig.alarm)));
  EXPECT_THAT(n, ElementsAre(1, 0, 3, 4, 5, 6, 7, 8));
  answerNext(rig, Code::GetStatus, reply);
  EXPECT_TRUE(ok(readEx()));
  EXPECT_THAT(n, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8));
  EXPECT_EQ(state.str(), "printing");

  // The state is widened byte by byte, as the laminator's is, whatever the code page.
  answerNext(rig, Code::GetStatus,
             "<get_general_status><printer_state>\xE9</printer_state></get_general_status>");
  // The byte E9 is negative as a signed char, so widening it to 16 bits extends the sign and gives
  // FFE9, not the letter 00E9.
  EXPECT_TRUE(ok(readEx()));
  EXPECT_EQ(state.str(), narrow(L"\uFFE9"));

  // The alarm is set on the printer before the read is refused, so the 0 expected below shows that
  // a failed read reports no alarm even when one stands.
  rig.printer.change([](State& printer) { printer.status.alarm = 4001; });
  rig.printer.inject({.kind = FaultKind::PrinterError, .command = Code::GetStatus});
  EXPECT_EQ(readEx(), refusal(3008));
  // After a refusal the error and the warning are 0 and the six job counts are -1. A count of 0
  // would read as "no jobs", which -1 can't.
  EXPECT_THAT(n, ElementsAre(0, 0, -1, -1, -1, -1, -1, -1));
  EXPECT_EQ(rig.alarm, 0);

  // The injected fault was used up by the call before, so this read reaches the printer's state,
  // where the standing alarm decides the state text.
  EXPECT_TRUE(ok(readEx()));
  EXPECT_EQ(state.str(), "alarm_handling");
  EXPECT_EQ(rig.alarm, 4001);
}

TEST(DeviceStatus, ReadsTheCountersAndClearsTheRejectBin) {
  Rig rig;
  std::array<LONG, 5> n{};
  // The results share one array, so a single comparison also shows that no call wrote into the
  // element of another.
  EXPECT_TRUE(ok(rig.device->GetTotalCardCount(&n[0], &rig.alarm)));
  EXPECT_TRUE(ok(rig.device->GetRejectCardCount(&n[1], &n[2], &rig.alarm)));
  EXPECT_TRUE(ok(rig.device->GetAvailableMemory(MemFlash, &n[3], &rig.alarm)));
  EXPECT_TRUE(ok(rig.device->GetAvailableMemory(MemRAM, &n[4], &rig.alarm)));
  EXPECT_THAT(n, ElementsAre(15'230, 4, 37, 9'000'000, 48'000'000));

  EXPECT_TRUE(ok(rig.device->ClearRejectBinCounter(&rig.alarm)));
  EXPECT_THAT(takeDocuments(rig, Code::DeviceControl),
              ElementsAre(document("device_control", {"<reject_bin>clear</reject_bin>"})));
  // Clearing resets the first of the two reject counts, from 4 to 0. The second stays at 37, and
  // so do the other counters.
  EXPECT_TRUE(ok(rig.device->GetRejectCardCount(&n[1], &n[2], &rig.alarm)));
  EXPECT_THAT(n, ElementsAre(15'230, 0, 37, 9'000'000, 48'000'000));

  // Each way in which a reply can be useless has its own code: nothing at all gives 65007, a
  // well-formed document without the count 65009, and one that breaks off 65010.
  for (const auto& [reply, code] :
       {std::pair{"", 65007}, {"<get_count/>", 65009}, {"<get", 65010}}) {
    // The 77 is a marker: a failed call has to overwrite it with 0 and may not leave the caller's
    // old value in place.
    LONG count = 77;
    answerNext(rig, Code::GetStatus, reply);
    EXPECT_EQ(rig.device->GetTotalCardCount(&count, &rig.alarm), refusal(code));
    EXPECT_EQ(count, 0);
  }
}

TEST(DeviceStatus, ListsTheSensorsInTheKindOfArrayThatTheCallerHolds) {
  Rig rig({.prepare = [](State& state) { state.diagnostics.doorOpen = true; }});
  _variant_t states;
  // One variant goes in empty and the other already holds an array of variants. The kind that
  // comes back follows what was passed in: strings for the empty one, variants for the other.
  _variant_t values = variantArray({});
  EXPECT_TRUE(ok(rig.device->GetSensorStates(&states, &rig.alarm)));
  EXPECT_TRUE(ok(rig.device->GetSensorValues(&values, &rig.alarm)));
  EXPECT_EQ(states.vt, VT_ARRAY | VT_BSTR);
  EXPECT_EQ(values.vt, VT_ARRAY | VT_VARIANT);
  EXPECT_THAT(textsOf(states), ElementsAre("DoorOpen: yes", "CardEdgeBlocked: no"));
  EXPECT_THAT(textsOf(values), ElementsAre("Voltage24: 24.1", "PrintheadTemperature: 41",
                                           "PlatenTemperature: 35.50"));
}

TEST(DeviceStatus, AsksForALongLogWithMoreRoomEachTime) {
  // With its tags the entry is a little over 10,000 bytes, so it overflows a buffer of 8192 and
  // fits into one of 10,240.
  const std::string entry(10'000, 'e');
  Rig rig(
      {.prepare = [&](State& state) { state.diagnostics.logs[simulator::kErrorLog] = {entry}; }});
  OutText log;
  // VARIANT_TRUE empties the log once it is read, as the second read below shows. The entry must
  // outlast the two attempts that were too small and disappear only with the one that delivered
  // it.
  ASSERT_TRUE(ok(rig.device->GetLog(Errors, VARIANT_TRUE, &log, &rig.alarm)));
  // The texts are compared inside EXPECT_TRUE, so a failure doesn't print ten thousand characters
  // twice.
  EXPECT_TRUE(log.str() == document("log", {"<entry>" + entry + "</entry>"}));

  std::vector<std::uint32_t> sizes;
  for (const simulator::Command& command : rig.printer.commands()) sizes.push_back(command.word);
  // A command's word carries the size of the buffer offered for the reply. It grows by 2048 with
  // each attempt: 6144, 8192, 10,240.
  EXPECT_THAT(sizes, ElementsAre(6144, 8192, 10'240));
  ASSERT_TRUE(ok(rig.device->GetLog(Errors, VARIANT_FALSE, &log, &rig.alarm)));
  EXPECT_THAT(log.str(), HasSubstr("<log />"));
}

TEST(DeviceStatus, GivesUpOnALogThatNeverFits) {
  Rig rig;
  // Code 3009 makes GetLog try again with a larger buffer. Since the fault never ends here, only
  // the upper limit on the size can stop the loop.
  rig.printer.inject({.kind = FaultKind::PrinterError,
                      .command = Code::GetLog,
                      .times = simulator::kAlways,
                      .code = 3009});
  EXPECT_EQ(rig.device->GetLog(Events, VARIANT_FALSE, &OutText(), &rig.alarm), refusal(3009));
  // The last attempt offers 2 MiB (2 * 1024 * 1024), after which the printer's own refusal goes to
  // the caller.
  EXPECT_EQ(rig.printer.commands().back().word, 2'097'152U);
}

TEST(DeviceStatus, GivesTheTextOfACode) {
  // Two printers are open at once because the text of one code depends on the family: the Kv gets
  // a number filled in, the other the fixed sentence with its X.
  Rig rig({.family = Family::Kv});
  Rig other({.address = "127.0.0.2"});
  // The lambda also checks that the call succeeds, so the empty text at the end of the test counts
  // as a success and not as an error.
  const auto textOf = [](const Client& client, LONG code) {
    OutText text;
    EXPECT_TRUE(ok(client.device->GetStatusMessageString(code, &text)));
    return text.str();
  };
  EXPECT_EQ(textOf(rig, 65001), "SDK: Device not open.\r\n");
  EXPECT_EQ(textOf(rig, 12345), "No assigned message string.");
  EXPECT_EQ(textOf(other, 7047), "Warning: Cleaning required in X cards.\r\n");
  EXPECT_EQ(textOf(rig, 7047), "Cleaning required in 380 cards.");
  // The number is what is left of an interval of 500 cards: 510 cards since the last cleaning give
  // 500 - 510 = -10. It isn't clamped at 0, so an overdue cleaning shows as negative.
  rig.printer.change([](State& state) { state.diagnostics.cardsSinceCleaning = 510; });
  EXPECT_EQ(textOf(rig, 7047), "Cleaning required in -10 cards.");
  // Filling in the number takes a question to the printer. If that fails, the member still
  // succeeds but gives an empty text, not the sentence with a gap in it.
  rig.printer.inject({.kind = FaultKind::PrinterError});
  EXPECT_EQ(textOf(rig, 7047), "");
}

TEST(DeviceStatus, DescribesTheMediaFromTheCacheWithAFreshAlarm) {
  // The fields are emptied before the rig opens the printer, because the media are read at that
  // time and kept. A missing part number reads NA for ribbon and film alike; a missing country
  // reads NA for the ribbon but stays empty for the film.
  Rig rig({.prepare = [](State& state) {
    state.media.ribbon.partNumber = state.media.film.partNumber = state.identity.oemCountry = "";
  }});
  // This change comes after the cache was filled. The ribbon therefore still reports 480 left, not
  // 3, while the alarm of 4001 is asked for anew and does arrive.
  rig.printer.change([](State& state) {
    state.media.ribbon.remaining = 3;
    state.status.alarm = 4001;
  });
  EXPECT_EQ(describeMedia(rig, &IDevice::GetRibbonParams), "1|NA|YMCKO|NA|500|480");
  EXPECT_EQ(rig.alarm, 4001);

  // The alarm is all that it asks for, so it does without an answer.
  rig.printer.inject({.kind = FaultKind::PrinterError});
  EXPECT_EQ(describeMedia(rig, &IDevice::GetFilmParams), "2|NA|Clear film||1250|1200");
}

// The attributes travel inside the last step of the path. Panel documents declare ISO-8859-1,
// which has to match exactly since the tests compare whole documents.
std::string panelDocument(const std::string& ocp, const Texts& lines) {
  return document("display_message/" + ocp, lines, "ISO-8859-1");
}

TEST(DevicePanel, ShowsTheLinesThatWereBuiltOnceThePrinterTakesThem) {
  Rig rig;
  IDevice& device = *rig.device.Get();
  // Each call sets one flag, which settles the order of the arguments: underline, reverse, toggle,
  // double. The document writes them in another order, and the last call shows that 1 counts as
  // true just like VARIANT_TRUE.
  ASSERT_TRUE(ok(device.BuildOCPMessage(7, _bstr_t(L"R&D"), VARIANT_TRUE, 0, 0, 0)));
  // A null text becomes a single space, so the line is still sent. Line numbers start at 1 for the
  // caller and at 0 in the document: 7 turns into 6, and 1 into 0.
  ASSERT_TRUE(ok(device.BuildOCPMessage(1, nullptr, 0, VARIANT_TRUE, 0, 0)));
  ASSERT_TRUE(ok(device.BuildOCPMessage(2, _bstr_t(L"a"), 0, 0, VARIANT_TRUE, 0)));
  ASSERT_TRUE(ok(device.BuildOCPMessage(2, _bstr_t(L"b"), 0, 0, 0, 1)));
  rig.printer.inject(
      {.kind = FaultKind::PrinterError, .command = Code::DisplayMessage, .code = 8001});
  // A refused display must not use up the lines that were built. The second call sends them again
  // without a new BuildOCPMessage, which is why the same document is expected twice.
  EXPECT_EQ(device.DisplayOCPMessage(VARIANT_TRUE, &rig.alarm), refusal(8001));
  EXPECT_TRUE(ok(device.DisplayOCPMessage(VARIANT_TRUE, &rig.alarm)));

  const std::string message = panelDocument(
      R"(ocp lock="yes" refresh="no")",
      {R"(<text line="6" reverse="no" underline="yes" double="no" toggle="no">R&amp;D</text>)",
       R"(<text line="0" reverse="yes" underline="no" double="no" toggle="no"> </text>)",
       R"(<text line="1" reverse="no" underline="no" double="no" toggle="yes">a</text>)",
       R"(<text line="1" reverse="no" underline="no" double="yes" toggle="no">b</text>)"});
  EXPECT_THAT(takeDocuments(rig, Code::DisplayMessage), ElementsAre(message, message));
  OutText shown;
  EXPECT_TRUE(ok(device.GetDisplayedOCPMessage(&shown, &rig.alarm)));
  EXPECT_THAT(shown.str(), HasSubstr(R"(<text line="6">R&amp;D</text>)"));

  EXPECT_TRUE(ok(device.ClearOCPMessage(VARIANT_FALSE, &rig.alarm)));
  // Clearing sends an ocp element without text lines. VARIANT_FALSE arrives as lock="no", and
  // refresh is "yes" here where the display of lines had "no".
  EXPECT_THAT(takeDocuments(rig, Code::DisplayMessage),
              ElementsAre(document("display_message", {R"(<ocp lock="no" refresh="yes"/>)"},
                                   "ISO-8859-1")));
  EXPECT_THAT(rig.printer.inspect([](const State& state) { return state.panel.lines; }), IsEmpty());
}

TEST(DevicePanel, HoldsSevenLinesUntilSomethingDropsThem) {
  Rig rig;
  IDevice& device = *rig.device.Get();
  const auto build = [&](BYTE line) {
    return outcome(device.BuildOCPMessage(line, _bstr_t(L"x"), 0, 0, 0, 0));
  };
  // Both ends of the range are tried one step outside it, since the number is lowered by one
  // before it is sent and a 0 would have no valid counterpart.
  EXPECT_EQ(build(0),
            invalidArgument("BuildOCPMessage",
                            "Invalid 'lineNumber' value: 0 - min value: 1, max value: 7."));
  EXPECT_EQ(build(8),
            invalidArgument("BuildOCPMessage",
                            "Invalid 'lineNumber' value: 8 - min value: 1, max value: 7."));

  const std::function<HRESULT()> droppers[] = {
      [&] { return device.DisplayOCPMessage(VARIANT_FALSE, &rig.alarm); },
      [&] { return device.ClearOCPMessage(VARIANT_FALSE, &rig.alarm); },
      [&] { return device.GetDisplayedOCPMessage(&OutText(), &rig.alarm); },
      [&] { return device.put_LCDContrast(30); },
  };
  // Each round fills the list, empties it in one of four ways and proves it empty. The next round
  // can then build seven lines again, which would fail if anything had stayed behind.
  for (const auto& drop : droppers) {
    for (BYTE line = 1; line <= 7; ++line) EXPECT_EQ(build(line), "S_OK");
    EXPECT_EQ(build(8),
              invalidArgument("BuildOCPMessage", "Maximum of 7 lines of data permitted."));
    EXPECT_TRUE(ok(drop()));
    // Displaying with nothing built is an error of the caller. A message left over from before the
    // drop would be displayed instead and give S_OK.
    EXPECT_EQ(outcome(device.DisplayOCPMessage(VARIANT_FALSE, &rig.alarm)),
              invalidArgument("DisplayOCPMessage",
                              "No message available for display; use BuildOCPMessage."));
  }
}

TEST(DevicePanel, PressesButtonsAndWakesThePrinter) {
  Rig rig;
  EXPECT_TRUE(ok(rig.device->SelectOCPButton(RightButton, &rig.alarm)));
  // RightButton goes out as the number 3 inside a plain ocp element, without the lock and refresh
  // attributes that a message carries.
  EXPECT_THAT(takeDocuments(rig, Code::DisplayMessage),
              ElementsAre(panelDocument("ocp", {"<button>3</button>"})));
  EXPECT_TRUE(ok(rig.device->ResumeFromStandby(&rig.alarm)));
  EXPECT_EQ(rig.printer.commands(Code::JobControl).at(0).subCommand, 16);
}

}  // namespace
}  // namespace tavrin::test
