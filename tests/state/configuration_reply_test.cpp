/*
 * Checks how the XML of a printer's configuration reply becomes limits, values and settings. A
 * test builds a small reply with in() and numbered(), passes it to one or more parsers and
 * compares what they return with what they leave in config. Because numbered() counts upwards,
 * expectLimits and expectSettings can check a run of fields from its first number alone, and a
 * field filled from a neighbouring element shows up as a wrong number. Within a test config
 * carries over from one parse to the next, so the order of calls matters where elements are empty
 * or absent.
 */
#include "state/reply_test.h"

namespace tavrin {
namespace {

using namespace XMLParser;
using namespace std::chrono_literals;
using testing::FieldsAre;

// These expect what numbered() writes, from `first` up.
template <class... Targets>
void expectLimits(int first, const Targets&... targets) {
  // Turning the pairs into doubles lets limits of different number types share one loop, and the
  // braces keep the order of the arguments. With first at 21 the first target must have -21 and
  // 42, the next one -22 and 44.
  for (const auto& [min, max] : {std::pair<double, double>(targets.min, targets.max)...}) {
    EXPECT_EQ(min, -first);
    EXPECT_EQ(max, 2 * first);
    ++first;
  }
}

// For targets that have a value as well as limits. expectLimits counts up its own copy of first,
// so the values start from the same number: with 5, the first target must hold 5 between -5 and
// 10.
template <class... Targets>
void expectSettings(int first, const Targets&... targets) {
  expectLimits(first, targets...);
  for (const int value : {int{targets.value}...}) EXPECT_EQ(value, first++);
}

// Gives eleven elements the numbers first to first + 10. Their order must match the fields in
// expectPanels, since position is all that links the two.
std::string panels(int first) {
  return numbered(first, {"yellow", "magenta", "cyan", "k-resin_front", "k-resin_back", "k-dye",
                          "overlay", "uv_front", "uv_back", "inhibit", "helper"});
}

void expectPanels(int first, const PerPanel<Limits<>>& p) {
  expectLimits(first, p.yellow, p.magenta, p.cyan, p.kResinFront, p.kResinBack, p.kDye, p.overlay,
               p.uvFront, p.uvBack, p.inhibit, p.helper);
}

// Lets a test write just what stands inside the configuration element. The results go to the
// config that the test then inspects.
class ConfigurationReply : public ReplyTest {
 protected:
  UsbTimeouts parse(std::string_view content) {
    return parseConfiguration(in("configuration", content), config, error);
  }
};

// The full parser keeps the limits in config; the narrower parsers then read the values from the
// same reply. The blocks start at different numbers, so taking one block for another changes the
// result.
TEST_F(ConfigurationReply, GivesThePrintEnginesLimitsAndValues) {
  const std::string reply =
      in("configuration",
         in("imaging_parameters", numbered(3000, {"printhead_resistance"}) +
                                      in("user_power_adjustments", panels(1)) +
                                      in("mfg_power_adjustments", panels(251))) +
             in("transfer_settings/transfer_temps",
                numbered(21, {"top_single_offset", "bot_single_offset", "top_double_offset",
                              "bot_double_offset"})) +
             in("mech_adjustments", numbered(31, {"card_mag_x_offset", "card_smart_card_x_offset",
                                                  "card_smart_card_mifare_x_offset"})));

  parseConfiguration(reply, config, error);
  expectLimits(3000, config.headResistance);
  expectPanels(1, config.userPower);
  const auto& offsets = config.transferTempOffsets;
  expectLimits(21, offsets.topSingle, offsets.bottomSingle, offsets.topDouble,
               offsets.bottomDouble);
  expectLimits(31, config.magOffset, config.smartCardOffset, config.mifareOffset);

  EXPECT_EQ(parseHeadResistance(reply, error), 3000);
  EXPECT_THAT(parsePowerAdjustments(reply, PowerSet::User, error),
              FieldsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11));
  // These values wrap as a byte does. The block runs from 251 to 261, so its sixth panel, 256,
  // comes back as 0 and its last, 261, as 5.
  EXPECT_THAT(parsePowerAdjustments(reply, PowerSet::Manufacturing, error),
              FieldsAre(251, 252, 253, 254, 255, 0, 1, 2, 3, 4, 5));
  EXPECT_THAT(parseTransferTempOffsets(reply, error), FieldsAre(21, 22, 23, 24));
  EXPECT_THAT(parseEncoderOffsets(reply, error), FieldsAre(31, 32));
  // The third element of mech_adjustments has a parser to itself; parseEncoderOffsets returns just
  // the 31 and 32 before it.
  EXPECT_EQ(parseMifareEncoderOffset(reply, error), 33);
}

// Each numbered block goes on where the one before it stopped: 1, 2 to 4, 5 to 8, 9 to 10, 11 to
// 12. This lets one expectSettings call cover twelve fields, but an element added to a block
// shifts the numbers of the blocks behind it.
TEST_F(ConfigurationReply, GivesTheAdjustableSettings) {
  parse(
      numbered(1, {"lcd_contrast"}) +
      in("mag_start_sentinel_corrections", numbered(2, {"track1", "track2", "track3"})) +
      in("lamination", in("laminate_common", numbered(5, {"patch_length_adj", "coarse_x_offset",
                                                          "speed_adjust", "passthru_speed_adj"})) +
                           in("top_laminate/laminate_control",
                              numbered(9, {"top_x_adj_fine_offset", "top_temp_adjust"})) +
                           in("bottom_laminate/laminate_control",
                              numbered(11, {"bot_x_adj_fine_offset", "bot_temp_adjust"}))) +
      R"(<mag_verification_threshold min="1" max="9">4</mag_verification_threshold>)" +
      in("ocp_language/name", "french"));
  const auto& tracks = config.magStartSentinelOffset;
  expectSettings(1, config.lcdContrast, tracks[0], tracks[1], tracks[2], config.patchLengthOffset,
                 config.coarseXOffset, config.laminationSpeedOffset, config.passthruSpeedOffset,
                 config.topXOffset, config.topTempOffset, config.bottomXOffset,
                 config.bottomTempOffset);
  const auto& threshold = config.magVerificationThreshold;
  EXPECT_THAT(std::tuple(threshold.value, threshold.min, threshold.max), FieldsAre(4, 1, 9));
  EXPECT_EQ(config.ocpLanguage, "french");
  EXPECT_FALSE(config.clockSupported);
}

// Each call parses into the same config, so a row's outcome can depend on the rows before it.
TEST_F(ConfigurationReply, TranslatesKeywords) {
  const auto keywords = [&](const char* snmp, const char* speed, const char* control,
                            const char* transfer) {
    parse(in("ethernet/snmp", snmp) + in("usb_speed", speed) + in("error_control", control) +
          in("transfer_settings/transfer_type", transfer));
    return std::tuple(config.ethernetSnmpEnabled, static_cast<int>(config.usbSpeed),
                      static_cast<int>(config.errorControlLevel),
                      static_cast<int>(config.transferType));
  };
  EXPECT_THAT(keywords("enabled", "full", "med", "dual"), FieldsAre(true, 0, 1, 1));
  // Empty texts keep the 0, 1 and 1 of the row before, but SNMP falls back to false, as an empty
  // text does not count as enabled.
  EXPECT_THAT(keywords("", "", "", ""), FieldsAre(false, 0, 1, 1));
  EXPECT_THAT(keywords("Enabled", "high", "low", "single"), FieldsAre(false, 1, 2, 0));
  // The speed stays 1 and the transfer type stays 0, which shows that an empty text keeps the last
  // value and does not restore a default.
  EXPECT_THAT(keywords("", "", "high", ""), FieldsAre(false, 1, 0, 0));
}

// A timeout goes up to the next of 30, 60, 120 and 480: 31 becomes 60 and 121 becomes 480. Zero
// stays zero, and the negative -5 ends at 480 as well.
TEST_F(ConfigurationReply, RoundsTheStandbyTimeoutUp) {
  const std::pair<const char*, int> cases[] = {{"1", 30},    {"30", 30},  {"31", 60},
                                               {"0", 0},     {"61", 120}, {"120", 120},
                                               {"121", 480}, {"-5", 480}};
  for (const auto& [text, minutes] : cases) {
    parse(in("standby_timeout", text));
    EXPECT_EQ(config.standbyTimeout, minutes) << text;
  }
}

// The numbers of the reply go to config unchanged, while the returned durations are a second
// longer: 5 and 6 become 6 s and 7 s.
TEST_F(ConfigurationReply, AsksTheStreamToWaitASecondLongerThanThePrinter) {
  EXPECT_THAT(parse(in("usb_timeout", numbered(5, {"read", "write"}))), FieldsAre(6s, 7s));
  EXPECT_EQ(config.usbReadTimeout, 5);
  EXPECT_EQ(config.usbWriteTimeout, 6);
  expectLimits(5, config.usbReadTimeoutLimits, config.usbWriteTimeoutLimits);

  // A zero still gets its extra second. An empty element gives no duration at all, which is not
  // the same as a duration of zero.
  EXPECT_THAT(parse(in("usb_timeout", "<read>0</read><write/>")), FieldsAre(1s, std::nullopt));
  // Both ends are clamped: -9 gives 0 s and not a negative duration, and the long number is held
  // at the largest signed 32-bit count of milliseconds.
  EXPECT_THAT(parse(in("usb_timeout", "<read>-9</read><write>99999999999</write>")),
              FieldsAre(0s, 2147483647ms));
}

// The contrast is read with its value, so an empty element skips its limits too and max stays 0,
// not 2. For the resistance this parser takes the limits alone, so they count even here, and a
// limit that is no number becomes 0.
TEST_F(ConfigurationReply, AnEmptyElementGivesItsLimitsOnlyWhereNoValueIsRead) {
  parse(R"(<lcd_contrast min="1" max="2"/>)" +
        in("imaging_parameters", R"(<printhead_resistance min="abc" max="7"/>)"));
  EXPECT_EQ(config.lcdContrast.max, 0);
  EXPECT_THAT(config.headResistance, FieldsAre(0, 7));
}

// The model decides which elements feed which fields. By default the first four give the three
// intervals and the warning threshold, 1 to 4. With isDunmir set, the warning still comes from the
// fourth, but the feeder interval comes from the fifth and is 5.
TEST_F(ConfigurationReply, TheModelChoosesTheCleaningThresholds) {
  const std::string thresholds =
      in("cleaning_thresholds",
         numbered(1, {"x_direction_card_path", "y_direction_card_path", "transfer_rollers",
                      "pre_warning", "alcohol_card_cleaning"}));
  parse(thresholds);
  expectSettings(1, config.feederPathInterval, config.atmPathInterval, config.transferPathInterval,
                 config.cleanWarningThreshold);

  // Without the reset atmPathInterval would still hold the 2 of the first parse. The flag has to
  // be set before the parse that depends on it.
  config.ResetConfigVars();
  config.isDunmir = true;
  parse(thresholds);
  expectSettings(4, config.cleanWarningThreshold, config.feederPathInterval);
  EXPECT_EQ(config.atmPathInterval.value, 0);
}

// The third table is dropped. The active_lut element between the tables does not upset the count,
// and names absent from the second table become empty texts.
TEST_F(ConfigurationReply, KeepsTheFirstTwoCalibrationTables) {
  parse(R"(<cal_luts>
    <cal_lut><type>1</type><default_name>a</default_name><current_name>b</current_name></cal_lut>
    <active_lut min="1" max="2">2</active_lut>
    <cal_lut><type>2</type></cal_lut>
    <cal_lut><type>3</type><default_name>surplus</default_name></cal_lut></cal_luts>)");
  EXPECT_THAT(config.calLUTEntries,
              testing::ElementsAre(FieldsAre(1, "a", "b"), FieldsAre(2, "", "")));
  EXPECT_THAT(std::tuple(config.activeLUT.value, config.activeLUT.min, config.activeLUT.max),
              FieldsAre(2, 1, 2));
}

// parseClock returns the values, whereas parseConfiguration takes the limits and marks the clock
// as supported.
TEST_F(ConfigurationReply, GivesTheClock) {
  constexpr std::string_view kReply = R"(<configuration><clock>
    <month min="1" max="12">300</month><day min="1" max="31">9</day>
    <year min="2000" max="2099">2012</year>
    <hour min="0" max="23">17</hour><minute min="0" max="59"/></clock></configuration>)";
  // The month wraps as a byte does, so 300 becomes 44 (300 - 256), while the year keeps 2012. The
  // empty minute reads as 0.
  EXPECT_THAT(parseClock(kReply, error), FieldsAre(44, 9, 2012, 17, 0));
  parseConfiguration(kReply, config, error);
  EXPECT_TRUE(config.clockSupported);
  EXPECT_THAT(config.clock, FieldsAre(FieldsAre(1, 12), FieldsAre(1, 31), FieldsAre(2000, 2099),
                                      FieldsAre(0, 23), FieldsAre(0, 59)));
}

// The mechanical elements run without a gap from 21 to 39 and the transfer ones from 41 to 52, so
// one call checks each run. The names y, m and c occur under two parents; 34 to 36 against 37 to
// 39 prove that the parent is respected.
TEST_F(ConfigurationReply, GivesTheManufacturingLimits) {
  const std::string mechanics =
      numbered(21, {"film_print_x_offset", "film_print_y_offset", "film_transfer_start_offset",
                    "card_center_x_offset", "card_center_y_offset", "card_transfer_start_y_offset",
                    "card_transfer_end_y_offset", "card_transfer_roll_y_offset",
                    "film_end_roll_transfer_offset", "film_extra_transfer_takeup_move",
                    "flipper_sensor_offset", "platen_temp_offset", "mag_encode_speed_adjust"}) +
      in("color_specific_speed_adjust", numbered(34, {"y", "m", "c"})) +
      in("color_specific_x_offset", numbered(37, {"y", "m", "c"})) +
      R"(<print_speed_adjust min="-0.5" max="1.25"/>)";
  const std::string transfer =
      in("transfer_temps",
         numbered(41, {"top_single", "bot_single", "top_double", "bot_double", "top_temp_cal",
                       "bot_temp_cal", "top_temp_tilt", "bot_temp_tilt"})) +
      in("transfer_speeds",
         numbered(49, {"input_single", "output_single", "input_double", "output_double"}));
  parseMfgConfiguration(
      in("configuration", in("imaging_parameters/mfg_power_adjustments", panels(1)) +
                              in("ribbon_motor_parameters/takeup_motor",
                                 numbered(12, {"S0", "K0", "Kb", "Ka", "M0", "Mb", "Ma"})) +
                              R"(<ribbon_sensor_offset min="2" max="259"/>)" +
                              in("mech_adjustments", mechanics) +
                              in("transfer_settings", transfer)),
      config, error);

  const ManufacturingLimits& m = config.manufacturing;
  expectPanels(1, m.power);
  const auto& motor = m.takeupMotor;
  expectLimits(12, motor.s0, motor.k0, motor.kb, motor.ka, motor.m0, motor.mb, motor.ma);
  expectLimits(21, m.filmPrintXOffset, m.filmPrintYOffset, m.filmTransferStartOffset,
               m.cardCenterXOffset, m.cardCenterYOffset, m.cardTransferStartYOffset,
               m.cardTransferEndYOffset, m.cardTransferRollYOffset, m.filmEndRollTransferOffset,
               m.filmExtraTransferTakeupMove, m.flipperSensorOffset, m.platenTempOffset,
               m.magEncodeSpeedAdjust, m.colorSpeedAdjust.y, m.colorSpeedAdjust.m,
               m.colorSpeedAdjust.c, m.colorXOffset.y, m.colorXOffset.m, m.colorXOffset.c);
  expectLimits(41, m.transferTemps.topSingle, m.transferTemps.bottomSingle,
               m.transferTemps.topDouble, m.transferTemps.bottomDouble, m.topTempCal, m.botTempCal,
               m.topTempTilt, m.botTempTilt, m.inputSingleSpeed, m.outputSingleSpeed,
               m.inputDoubleSpeed, m.outputDoubleSpeed);
  // The print speed limits keep their fractions. The ribbon sensor limits wrap like bytes, so 259
  // becomes 3.
  EXPECT_THAT(m.printSpeedAdjust, FieldsAre(-0.5, 1.25));
  EXPECT_THAT(m.ribbonSensorOffset, FieldsAre(2, 3));
}

TEST_F(ConfigurationReply, GivesTheNetworkSettings) {
  const std::string addresses = in("dhcp", "enabled") + in("ip_address", "10.0.0.2") +
                                in("subnet_mask", "255.0.0.0") + in("gateway", "10.0.0.1");
  EXPECT_THAT(
      parseNetworkParams(
          in("configuration", in("physical_address", "00:07") + in("ethernet", addresses)), error),
      FieldsAre("00:07", "10.0.0.2", "255.0.0.0", "10.0.0.1", true));

  parseWirelessConfig(in("configuration/wireless", addresses + R"(
    <snmp>Enabled</snmp><radio>enabled</radio><security>wpa2</security><crypto>ccmp</crypto>
    <ssid>office</ssid><bssid>1:2</bssid><channel>267</channel><country>US</country>)"),
                      config, error);
  // The leading false is the SNMP switch, for which Enabled with a capital does not count. Channel
  // 267 wraps to 11.
  EXPECT_THAT(config.wireless, FieldsAre(false, true, true, "10.0.0.2", "255.0.0.0", "10.0.0.1",
                                         "wpa2", "ccmp", "office", "1:2", 11, "US"));

  // Clearing removes the ssid of the first reply, so the last check shows that a reply without
  // that element leaves it empty.
  config.ClearWirelessData();
  parseWirelessConfig(in("configuration/wireless/snmp", "enabled"), config, error);
  EXPECT_TRUE(config.wireless.snmpEnabled);
  EXPECT_EQ(config.wireless.ssid, "");
}

}  // namespace
}  // namespace tavrin
