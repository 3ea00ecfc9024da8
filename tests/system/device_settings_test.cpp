// The printer's settings: the documents that change them, their limits, and reading them back.
#include "system/device_fixture.h"

namespace tavrin::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Clears the whole record, not just the SetConfiguration commands it returns. A test that also
// wants codesReceived must call that first.
Texts sent(Rig& rig) { return takeDocuments(rig, Code::SetConfiguration); }

// With an empty section the lines stand directly under configuration; "ethernet" puts them in
// configuration/ethernet. The list holds a single document, so comparing it with sent also demands
// that exactly one was sent.
Texts change(const std::string& section, const Texts& lines) {
  return {document(section.empty() ? "configuration" : "configuration/" + section, lines)};
}

// For SetLCDContrast with 19 and limits of 20 and 60, the text is "Invalid contrast value: 19 -
// min value: 20, max value: 60."
std::string outOfRange(const std::string& member, const std::string& subject, int value, int min,
                       int max) {
  return invalidArgument(
      member.c_str(),
      fmt::format("Invalid {}: {} - min value: {}, max value: {}.", subject, value, min, max));
}

// Puts a value, compares the complete document that went out, then reads the property again. Some
// rows use values outside the known choices: a standby of 45 is sent as it is but reads back as
// 60, error control 7 is sent as "none" and reads as 2, and language 8 goes out with an empty name
// and reads as 0.
TEST(DeviceSettings, EachPropertySendsItsOwnDocumentAndReadsBack) {
  const struct {
    std::string property;
    LONG value;
    std::string section;
    Texts lines;
    // The default is built from value, so value must stay declared before it. A row gives its own
    // text only where the property reads back differently from what was put.
    std::string readBack = std::to_string(value);
  } cases[] = {
      {"HeadResistance",
       3100,
       "imaging_parameters",
       {"<printhead_resistance>3100</printhead_resistance>"}},
      {"LCDContrast", 55, "", {"<lcd_contrast>55</lcd_contrast>"}},
      {"StandbyTimeout", FourHours, "", {"<standby_timeout>480</standby_timeout>"}},
      {"StandbyTimeout", 45, "", {"<standby_timeout>45</standby_timeout>"}, "60"},
      {"ErrorControlLevel", EC_Medium, "", {"<error_control>med</error_control>"}},
      {"ErrorControlLevel", 7, "", {"<error_control>none</error_control>"}, "2"},
      {"SmartCardOffset",
       -17,
       "mech_adjustments",
       {"<card_smart_card_x_offset>-17</card_smart_card_x_offset>"}},
      {"SmartCardMifareOffset",
       130,
       "mech_adjustments",
       {"<card_smart_card_mifare_x_offset>130</card_smart_card_mifare_x_offset>"}},
      {"OCPLanguage", German, "ocp_language", {"<type>3</type>", "<name>German</name>"}},
      {"OCPLanguage", 8, "ocp_language", {"<type>8</type>", "<name></name>"}, "0"},
      {"SNMPEnabled", VARIANT_FALSE, "ethernet", {"<snmp>disabled</snmp>"}},
      {"SNMPEnabled", VARIANT_TRUE, "ethernet", {"<snmp>enabled</snmp>"}},
      {"USBReadTimeout", 30, "usb_timeout", {"<read>30</read>"}},
      {"USBWriteTimeout", 80, "usb_timeout", {"<write>80</write>"}},
      {"ActiveLUTTable", LUT2Installed, "", {"<active_lut>2</active_lut>"}},
      {"CleanWarningThreshold", 0, "cleaning_thresholds", {"<pre_warning>0</pre_warning>"}},
      {"MagVerificationThreshold",
       64,
       "",
       {"<mag_verification_threshold>64</mag_verification_threshold>"}},
      // Not read back: it is still the high speed that is cached.
      {"USBSpeed", FullSpeed, "", {"<usb_speed>full</usb_speed>"}, "1"},
  };
  // One printer serves all the rows, so settings pile up from row to row and the change counter
  // below can add them up.
  Rig rig;
  for (const auto& [property, value, section, lines, readBack] : cases) {
    SCOPED_TRACE(property);
    EXPECT_TRUE(ok(put(rig, property, value)));
    // Taking the documents also clears the record, so each row sees its own document and not those
    // of the rows before.
    EXPECT_EQ(sent(rig), change(section, lines));
    EXPECT_EQ(get(rig, property), readBack);
  }
  // One for each of the 18 rows, including those whose value reads back differently. Adding a row
  // means raising this number.
  EXPECT_EQ(get(rig, "ParamChgCounter"), "18");
}

// Tries the numbers just outside and exactly on each limit. For LCDContrast, 19 and 61 are refused
// while 20 and 60 are accepted.
TEST(DeviceSettings, EachPropertyKeepsToThePrintersLimits) {
  const struct {
    std::string property;
    std::string subject;
    int min;
    int max;
  } cases[] = {
      {"HeadResistance", "Printhead Resistance value", 2400, 3600},
      {"LCDContrast", "contrast value", 20, 60},
      {"SmartCardOffset", "Smartcard Offset value", -120, 120},
      {"SmartCardMifareOffset", "Smartcard Offset value", -140, 140},
      {"USBReadTimeout", "'readTimeout' value", 1, 60},
      {"USBWriteTimeout", "'writeTimeout' value", 2, 90},
      {"CleanWarningThreshold", "threshold value", 0, 500},
      {"MagVerificationThreshold", "threshold value", 5, 100},
  };
  Rig rig({.prepare = [](State& state) {
    // Lowers the printer's own maximum to 1, so that LUT2Installed, a valid choice in itself, goes
    // over the limit in the last check.
    state.configuration.find("cal_luts/active_lut").attribute("max") = 1;
  }});
  for (const auto& [property, subject, min, max] : cases) {
    for (const int value : {min - 1, max + 1}) {
      EXPECT_EQ(outcome(put(rig, property, value)),
                outOfRange("Set" + property, subject, value, min, max));
    }
    // A refused value must not reach the printer. This also empties the record, so the count below
    // covers the two accepted values alone.
    EXPECT_THAT(sent(rig), IsEmpty()) << property;
    for (const int value : {min, max}) EXPECT_TRUE(ok(put(rig, property, value)));
    EXPECT_EQ(sent(rig).size(), 2U) << property;
  }
  // The limits in the message are those of the printer, 0 to 1, although the member itself also
  // refuses LUT1Default, with a different text.
  EXPECT_EQ(outcome(rig.device->put_ActiveLUTTable(LUT2Installed)),
            outOfRange("SetActiveLUTTable", "'LUT Table' value", 2, 0, 1));
}

// Follows the cached configuration through its life: a failed read isn't kept, a good one serves
// later reads, and sending a new configuration makes the next read go to the printer again.
TEST(DeviceSettings, ReadsTheConfigurationOnlyWhenItMust) {
  // The odd 999 shows that the fraction is cut off: 30999 milliseconds must read as 30 seconds,
  // where rounding would give 31.
  Rig rig({.prepare = [](State& state) { state.configuration.set("usb_timeout/read", "30999"); }});
  // Replaces the reply to the next GetConfiguration only, so the first read fails and the second,
  // identical one succeeds.
  answerNext(rig, Code::GetConfiguration, "");
  EXPECT_EQ(get(rig, "LCDContrast"), noData("GetLCDContrast"));
  EXPECT_EQ(get(rig, "LCDContrast"), "40");
  EXPECT_EQ(get(rig, "ImageTransferType"), "1");
  EXPECT_EQ(get(rig, "USBReadTimeout"), "30");  // the printer's milliseconds
  // Four reads caused two requests: the failed one, and one whose result answered the other three.
  EXPECT_THAT(codesReceived(rig), ElementsAre(Code::GetConfiguration, Code::GetConfiguration));

  // Changes the settings inside the printer without the library taking part, so a cached value can
  // be told from a fresh one.
  rig.printer.change([](State& state) {
    state.configuration.set("lcd_contrast", "21");
    state.configuration.set("imaging_parameters/printhead_resistance", "2500");
  });
  // The head resistance comes fresh from the printer, yet that leaves the cached contrast as it
  // was: still 40, although the printer now holds 21.
  EXPECT_EQ(get(rig, "HeadResistance"), "2500");
  EXPECT_EQ(get(rig, "LCDContrast"), "40");

  rig.printer.clearRecord();
  const std::string text = "<configuration><usb_speed>full</usb_speed></configuration>";
  ASSERT_TRUE(ok(rig.device->SetConfiguration(_bstr_t(text.c_str()), &rig.alarm)));
  // The contrast changed behind the library's back shows up only now, because SetConfiguration
  // made the cached copy invalid.
  EXPECT_EQ(get(rig, "LCDContrast"), "21");
  EXPECT_EQ(get(rig, "USBSpeed"), "0");
  // Must stand before the call of sent, which would clear the codes. The read comes last, caused
  // by the get and not by the change itself.
  EXPECT_THAT(codesReceived(rig),
              ElementsAre(Code::GetStatus, Code::SetConfiguration, Code::GetConfiguration));
  // The caller's text goes out unaltered, without the XML declaration that the documents for
  // single properties have.
  EXPECT_THAT(sent(rig), ElementsAre(text));
}

// A change is gathered in a document before it is sent. If a failure left the contrast of 33 in
// it, the standby time-out would carry that along and alter a setting whose caller was told that
// it failed.
TEST(DeviceSettings, AChangeThatFailedDoesNotGoOutWithTheNext) {
  Rig rig;
  rig.printer.inject({.kind = FaultKind::PrinterError, .command = Code::SetConfiguration});
  EXPECT_EQ(rig.device->put_LCDContrast(33), refusal(3008));
  // The failed value must not show up in reads either.
  EXPECT_EQ(get(rig, "LCDContrast"), "40");

  // Removes the failed attempt from the record, so that the comparison below sees the second
  // document alone.
  rig.printer.clearRecord();
  EXPECT_TRUE(ok(rig.device->put_StandbyTimeout(Never)));
  EXPECT_EQ(sent(rig), change("", {"<standby_timeout>0</standby_timeout>"}));
}

TEST(DeviceSettings, AContrastOfZeroIsAcceptedAndNotSent) {
  Rig rig({.prepare = [](State& state) {
    // Zero has to be within the printer's limits, or the range check would refuse it before the
    // case of interest is reached.
    state.configuration.find("lcd_contrast").attribute("min") = 0;
  }});
  EXPECT_TRUE(ok(rig.device->put_LCDContrast(0)));
  // A command does go out, but with no setting in it. The text is spelled out because the helper
  // change would write separate opening and closing tags, not the short form.
  EXPECT_THAT(sent(rig),
              ElementsAre("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<configuration/>\n"));
}

// A missing language or year is no failure: the call succeeds and overwrites the output.
TEST(DeviceSettings, WhatThePrinterDoesNotReportReadsAsZero) {
  Rig rig({.prepare = [](State& state) {
    for (const char* path : {"ocp_language", "clock/year"}) state.configuration.remove(path);
  }});
  // Starts from values that differ from the expected ones, so an output that was never written
  // would be noticed.
  auto language = Italian;
  LONG year = 77;
  BYTE* part = spare<BYTE>();
  EXPECT_TRUE(ok(rig.device->get_OCPLanguage(&language)));
  EXPECT_TRUE(ok(rig.device->GetClock(part, part, &year, part, part, &rig.alarm)));
  EXPECT_EQ(language, English);
  EXPECT_EQ(year, 0);
}

// Unlike the language and the year, a missing offset isn't turned into 0. The call succeeds and
// leaves the output alone, so a caller must set the variable beforehand.
TEST(DeviceSettings, AnOffsetThatThePrinterDoesNotReportKeepsTheCallersValue) {
  Rig rig;
  const auto offsets = [&] {
    // 77 marks an output that wasn't written.
    std::array<LONG, 2> read = {77, 77};
    EXPECT_TRUE(ok(rig.device->get_SmartCardOffset(&read[0])));
    EXPECT_TRUE(ok(rig.device->get_SmartCardMifareOffset(&read[1])));
    return read;
  };
  rig.printer.change([](State& state) {
    state.configuration.remove("mech_adjustments/card_smart_card_mifare_x_offset");
  });
  EXPECT_THAT(offsets(), ElementsAre(-4, 77));
  rig.printer.change([](State& state) {
    state.configuration.remove("mech_adjustments/card_smart_card_x_offset");
  });
  // The first offset was -4 a moment ago. That it is now 77 shows that the offset is read anew on
  // each call; a cached copy would still give -4.
  EXPECT_THAT(offsets(), ElementsAre(77, 77));
}

// Null, an empty text and NoChange all mean that a setting is left out of the document, so the
// printer keeps what it has.
TEST(DeviceSettings, ChangesOnlyTheEthernetAddressesThatAreGiven) {
  Rig rig;
  ASSERT_TRUE(ok(rig.device->SetNetworkParams(_bstr_t(L"10.0.0.5"), _bstr_t(L"255.0.0.0"),
                                              _bstr_t(L"10.0.0.1"), False_BT, &rig.alarm)));
  EXPECT_EQ(
      sent(rig),
      change("ethernet", {"<dhcp>disabled</dhcp>", "<ip_address>10.0.0.5</ip_address>",
                          "<subnet_mask>255.0.0.0</subnet_mask>", "<gateway>10.0.0.1</gateway>"}));
  ASSERT_TRUE(ok(
      rig.device->SetNetworkParams(nullptr, _bstr_t(L""), _bstr_t(L"a<b"), NoChange, &rig.alarm)));
  // Only the gateway was given, and its "<" has to be escaped or the document would no longer be
  // valid XML.
  EXPECT_EQ(sent(rig), change("ethernet", {"<gateway>a&lt;b</gateway>"}));

  std::array<OutText, 4> out;
  // Starts as the opposite of the expected answer, so the check at the end proves that it was
  // written.
  VARIANT_BOOL dhcp = VARIANT_TRUE;
  ASSERT_TRUE(
      ok(rig.device->GetNetworkParams(&out[0], &out[1], &out[2], &out[3], &dhcp, &rig.alarm)));
  // The address and mask from the first call have survived the second one, and the gateway comes
  // back unescaped. The first text is one that SetNetworkParams has no argument for.
  EXPECT_THAT(textsOf(out), ElementsAre("02:00:5E:10:00:01", "10.0.0.5", "255.0.0.0", "a<b"));
  EXPECT_EQ(dhcp, VARIANT_FALSE);
}

// A member that takes several numbers, each with limits of its own.
template <class T>
struct Group {
  struct Number {
    std::string element;
    std::string subject;
    // Serves both as the value to set and as the printer's maximum, so one more than this must be
    // refused.
    T value;
  };

  // The name that error messages use, which for these members is also the name of the method.
  std::string member;
  std::string section;
  // The order counts three times: it is the order of the arguments of set, of the results of get
  // and of the elements in the document that is sent.
  std::vector<Number> numbers;
  std::function<HRESULT(const std::vector<T>&)> set;
  std::function<std::vector<T>()> get;
};

// The value becomes the highest that the printer allows, so no two numbers have the same limits.
template <class T>
void expectGroupWorks(Rig& rig, const Group<T>& group) {
  SCOPED_TRACE(group.member);
  std::vector<T> values;
  Texts lines;
  for (const auto& [element, subject, value] : group.numbers) {
    values.push_back(value);
    lines.push_back(fmt::format("<{0}>{1}</{0}>", element, value));
    rig.printer.change([&](State& state) {
      const pugi::xml_node setting = state.configuration.find(group.section + "/" + element);
      // A negative value becomes its own minimum, since a range from 0 to -2 would be empty; -2 is
      // then the only value allowed. A value of 201 gets the range 0 to 201.
      setting.attribute("min") = std::min<int>(value, 0);
      setting.attribute("max") = value;
    });
  }
  ASSERT_TRUE(ok(rig.device->put_StandbyTimeout(Never)));  // to have the new limits read
  // Drops the document of the standby time-out, which was sent just to refresh the limits.
  rig.printer.clearRecord();

  // Of several that are too high, the first is named.
  std::vector<T> tooHigh = values;
  // Goes from the last number to the first, and the excess stays in place. With 1000, 2000 and
  // 3000, the rounds try 3001 alone, then 2001 with it, then 1001 as well, and each time the newly
  // raised number must be named, being the first wrong one. The condition steps i down before the
  // body uses it, which keeps the unsigned index from running below 0.
  for (std::size_t i = values.size(); i-- > 0;) {
    ++tooHigh[i];
    EXPECT_EQ(outcome(group.set(tooHigh)),
              outOfRange(group.member, group.numbers[i].subject, tooHigh[i],
                         std::min<int>(values[i], 0), values[i]));
  }
  EXPECT_TRUE(ok(group.set(values)));
  // The single document also shows that none of the refused attempts was sent or left anything
  // behind.
  EXPECT_EQ(sent(rig), change(group.section, lines));
  // As the values in a group differ, two swapped arguments or outputs would be caught here.
  EXPECT_EQ(group.get(), values);
}

// Two members share the same settings: one takes eleven levels, the other just the first nine. The
// group is run for the longer one and then adapted to the shorter one.
TEST(DeviceSettings, SetsThePowerOfEachPanel) {
  Rig rig;
  Group<BYTE> group{
      "SetPanelPowerLevelsEx",
      "imaging_parameters/user_power_adjustments",
      {{"yellow", "'yellowPanel' value", 201},
       {"magenta", "'magentaPanel' value", 202},
       {"cyan", "'cyanPanel' value", 203},
       {"k-resin_front", "'kResinFront' value", 204},
       {"k-resin_back", "'kResinBack' value", 205},
       {"k-dye", "'kDye' value", 206},
       {"overlay", "'overlayPanel' value", 207},
       {"uv_front", "'uvFront' value", 208},
       {"uv_back", "'uvBack' value", 209},
       {"inhibit", "'inhibitPanel' value", 210},
       {"helper", "'helperPanel' value", 211}},
      [&](const auto& v) {
        return rig.device->SetPanelPowerLevelsEx(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7],
                                                 v[8], v[9], v[10], &rig.alarm);
      },
      [&] {
        std::vector<BYTE> v(11);
        EXPECT_TRUE(
            ok(rig.device->GetPanelPowerLevelsEx(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6],
                                                 &v[7], &v[8], &v[9], &v[10], &rig.alarm)));
        return v;
      }};
  expectGroupWorks(rig, group);

  group.member = "SetPanelPowerLevels";
  // Drops inhibit and helper, which the shorter member doesn't take, so they must not appear in
  // its document either.
  group.numbers.resize(9);
  // The levels become 101 to 109. Had they stayed the same, the values left by the first run could
  // hide a set that does nothing.
  for (auto& number : group.numbers) number.value -= 100;
  group.set = [&](const auto& v) {
    return rig.device->SetPanelPowerLevels(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8],
                                           &rig.alarm);
  };
  group.get = [&] {
    std::vector<BYTE> v(9);
    EXPECT_TRUE(ok(rig.device->GetPanelPowerLevels(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6],
                                                   &v[7], &v[8], &rig.alarm)));
    return v;
  };
  expectGroupWorks(rig, group);
}

TEST(DeviceSettings, SetsTheTransferOffsets) {
  Rig rig;
  // The negative first number tests the sign as well as the limits: its range is -2 to -2, so -1
  // is already too high.
  expectGroupWorks<LONG>(
      rig, {"SetTransferTempOffsets",
            "transfer_settings/transfer_temps",
            {{"top_single_offset", "'topSnglOffset' value", -2},
             {"bot_single_offset", "'botSnglOffset' value", 3},
             {"top_double_offset", "'topDblOffset' value", 5},
             {"bot_double_offset", "'botDblOffset' value", 7}},
            [&](const auto& v) {
              return rig.device->SetTransferTempOffsets(v[0], v[1], v[2], v[3], &rig.alarm);
            },
            [&] {
              std::vector<LONG> v(4);
              EXPECT_TRUE(
                  ok(rig.device->GetTransferTempOffsets(&v[0], &v[1], &v[2], &v[3], &rig.alarm)));
              return v;
            }});
}

std::vector<LONG> cleaningIntervals(Rig& rig) {
  // No expected interval is negative, so an output that isn't written stands out.
  std::vector<LONG> v = {-1, -1, -1};
  EXPECT_TRUE(ok(rig.device->GetCleaningIntervals(&v[0], &v[1], &v[2])));
  return v;
}

TEST(DeviceSettings, SetsTheCleaningIntervals) {
  Rig rig;
  expectGroupWorks<LONG>(rig, {"SetCleaningIntervals",
                               "cleaning_thresholds",
                               {{"x_direction_card_path", "'feederPath' value", 1000},
                                {"y_direction_card_path", "'atmPath' value", 2000},
                                {"transfer_rollers", "'transferPath' value", 3000}},
                               [&](const auto& v) {
                                 return rig.device->SetCleaningIntervals(v[0], v[1], v[2],
                                                                         &rig.alarm);
                               },
                               [&] { return cleaningIntervals(rig); }});
}

// Of the three arguments, only the first goes into the document on this family. The other two read
// back as 0, not as the -1 they started from, so they are written even though the printer has no
// such interval.
TEST(DeviceSettings, AKvPrinterHasOneCleaningInterval) {
  Rig rig({.family = Family::Kv});
  ASSERT_TRUE(ok(rig.device->SetCleaningIntervals(700, 0, 0, &rig.alarm)));
  EXPECT_EQ(sent(rig),
            change("cleaning_thresholds", {"<x_direction_card_path>700</x_direction_card_path>"}));
  EXPECT_THAT(cleaningIntervals(rig), ElementsAre(700, 0, 0));
}

TEST(DeviceSettings, SetsTheStartSentinelOfOneTrackAtATime) {
  Rig rig;
  // The element's number is the enum value plus one, and the offset is the enum value less four,
  // so each track gets a different one. All are negative, so each is the only value its track
  // allows.
  for (const MagTrackNumberEnum track : {MagTrack1, MagTrack2, MagTrack3}) {
    expectGroupWorks<short>(
        rig,
        {"SetMagStartSentinelOffset",
         "mag_start_sentinel_corrections",
         {{fmt::format("track{}", track + 1), "'offset' value", static_cast<short>(track - 4)}},
         [&](const auto& v) {
           return rig.device->SetMagStartSentinelOffset(track, v[0], &rig.alarm);
         },
         [&] {
           short offset = 0;
           EXPECT_TRUE(ok(rig.device->GetMagStartSentinelOffset(track, &offset, &rig.alarm)));
           return std::vector{offset};
         }});
  }
  // By the same rule this would be track4, which is refused when setting and when reading, in the
  // latter case with a text of its own.
  const auto fourth = static_cast<MagTrackNumberEnum>(3);
  EXPECT_EQ(outcome(rig.device->SetMagStartSentinelOffset(fourth, 0, &rig.alarm)),
            invalidArgument("SetMagStartSentinelOffset"));
  EXPECT_EQ(outcome(rig.device->GetMagStartSentinelOffset(fourth, spare<short>(), &rig.alarm)),
            invalidArgument("GetMagStartSentinelOffset", "Invalid Track Number."));
}

// The parts of the date and time are held to the limits that the printer reports, like any other
// group of numbers.
TEST(DeviceSettings, SetsTheClock) {
  Rig rig;
  const Group<LONG> clock{
      "SetClock",
      "clock",
      {{"month", "value for 'month'", 11},
       {"day", "value for 'day'", 28},
       {"year", "value for 'year'", 2031},
       {"hour", "value for 'hour'", 17},
       {"minute", "value for 'minute'", 45}},
      [&](const auto& v) {
        // The group holds LONGs because a year doesn't fit in a byte. The year is cut short in
        // this copy, 2031 to 239, so the call takes it from v and never uses bytes[2].
        const std::vector<BYTE> bytes(v.begin(), v.end());
        return rig.device->SetClock(bytes[0], bytes[1], v[2], bytes[3], bytes[4], &rig.alarm);
      },
      [&] {
        std::array<BYTE, 4> v{};
        LONG year = 0;
        EXPECT_TRUE(ok(rig.device->GetClock(&v[0], &v[1], &year, &v[2], &v[3], &rig.alarm)));
        // Puts the year back in third place, to match the order of the numbers above.
        return std::vector<LONG>{v[0], v[1], year, v[2], v[3]};
      }};
  expectGroupWorks(rig, clock);
}

TEST(DeviceSettings, ACustomCardCanBeReadChangedAndSentBack) {
  Rig rig;
  OutText card;
  ASSERT_TRUE(ok(rig.device->GetCustomCardConfiguration(2, &card, &rig.alarm)));
  std::string text = card.str();
  EXPECT_THAT(text,
              testing::StartsWith(
                  "<configuration>\n<cards>\n<card>\n\t<information>\n\t\t<type>102</type>\n"));
  // Replaces the 8 characters of the card's name with a shorter one. If the name weren't there,
  // replace would throw and fail the test.
  text.replace(text.find("Custom 2"), 8, "Staff");

  rig.printer.clearRecord();
  ASSERT_TRUE(ok(rig.device->SetCustomCardConfiguration(_bstr_t(text.c_str()), &rig.alarm)));
  // One status request and one change: sending the card back needs no read of the configuration
  // first.
  EXPECT_THAT(codesReceived(rig), ElementsAre(Code::GetStatus, Code::SetConfiguration));
  EXPECT_THAT(sent(rig), ElementsAre(text));
  ASSERT_TRUE(ok(rig.device->GetCustomCardConfiguration(2, &card, &rig.alarm)));
  // The card is returned exactly as it was sent, layout included.
  EXPECT_EQ(card.str(), text);
  // Changing the second card must leave the first as it was.
  ASSERT_TRUE(ok(rig.device->GetCustomCardConfiguration(1, &card, &rig.alarm)));
  EXPECT_THAT(card.str(), HasSubstr("Custom 1"));
}

}  // namespace
}  // namespace tavrin::test
