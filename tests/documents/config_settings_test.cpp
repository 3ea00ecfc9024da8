/*
 * Checks the configuration document that is built from the settings stored in an XMLConfig object.
 * Setters may be called in any order, because the builder arranges the sections itself and writes
 * only those that were set. Building leaves the settings in place, so they add up over several
 * calls until a reset drops them all. The tests go through a full document, values that stand for
 * "not set", repeated calls of the same setter, and enumeration values outside the known range.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "documents/literal.h"
#include "documents/xml_config.h"

namespace tavrin {
namespace {

using testing::HasSubstr;

// GoogleTest makes a new fixture object for each test, so no setting carries over from one test to
// the next.
class ConfigDocument : public testing::Test {
 protected:
  // The explicit conversion gives each comparison a string of its own, independent of later
  // changes to the configuration.
  std::string build() const { return std::string(config.BuildConfiguration()); }

  XMLConfig config;
};

TEST_F(ConfigDocument, HoldsEverySettingInItsOwnOrderUntilTheReset) {
  // The setters run in the reverse of the document's order. A match therefore shows that the order
  // comes from the builder and not from the calls.
  config.setMagVerificationThreshold(200);
  config.setActiveLUTTable(2);
  // The arguments are month, day, year, hour and minute. They are written without padding, so five
  // past nine gives 9 and 5.
  config.setClock(3, 14, 2024, 9, 5);
  config.setMagStartSentinelTrack3(3);
  // Zero and negative corrections are real values here and must be written; only a missing
  // optional stands for no value.
  config.setMagStartSentinelTrack2(0);
  config.setMagStartSentinelTrack1(-1);
  config.setBottomLaminateOffsets(7, -8);
  config.setTopLaminateOffsets(5, 6);
  config.setLaminationSpeedOffsets(3, 4);
  config.setLaminatorOffsets(1, 2);
  // A warning threshold of 0 is written, although cleaning intervals of 0 are left out.
  config.setCleanWarningThreshold(0);
  config.setCleaningIntervals(100, 200, 300);
  config.setLCDContrast(255);
  // Speeds are written with two decimals, so 4.126 is rounded to 4.13 and 1 becomes 1.00.
  config.setTransferSpeeds(1, 2.5, 3.25, 4.126);
  config.setTransferTempTilt(7, 8);
  config.setTransferTempCal(5, 6);
  // The first group holds the temperatures and the second their offsets, each as top single,
  // bottom single, top double, bottom double. They share a section with the calibration and tilt
  // values, which separate setters supply.
  config.setTransferTempOffsets({181, 182, 183, 184}, {-1, 0, 1, 2});
  config.setTransferType("single");
  config.setColorSpecificXOffset(-1, 2, 3);
  config.setColorSpecificSpeedAdjust(0.1, 0.2, 0.3);
  config.setMagEncodeSpeedAdjust(-0.25);
  config.setPrintSpeedAdjust(1.5);
  config.setPlatenTempOffset(-15);
  config.setFlipperSensorOffset(14);
  config.setMifareEncoderOffset(13);
  config.setEncoderOffsets(11, 12);
  config.setCardOffsets(6, 7, 8, 9, 10);
  config.setFilmOffsets(1, 2, 3, 4, 5);
  config.setRibbonSensorOffset(129);
  // Motor parameters get four decimals, so -0.00016 is rounded to -0.0002. With the two decimals
  // used for speeds it would vanish.
  config.setRibbonMotorParameters(12.5, 1, 2, 3, 4, 5, -0.00016);
  // The first nine levels belong to the same panels as the nine manufacturing levels. The last two
  // are inhibit and helper, and the inhibit of 0 is still written.
  config.setPanelPowerLevels({11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 21});
  config.setMfgPowerLevels({1, 2, 3, 4, 5, 6, 7, 8, 9});
  // A resistance of 0 is a real value; -1 is the one that means not set.
  config.setHeadResistance(0);
  config.setErrorControlLevel(ErrorControlLevel::Medium);
  config.setStandbyTimeout(30);
  config.setOCPLanguage(OCPLanguage::German);
  config.setUSBSpeed(USBSpeed::FullSpeed);
  // Each call gives only one of the two timeouts. The missing one must not erase what is stored,
  // so the write timeout of 20 survives the second call.
  config.setUSBTimeouts(std::nullopt, 20);
  config.setUSBTimeouts(10, std::nullopt);
  // The network name and the key contain an ampersand and a less-than sign to show that texts are
  // escaped. The nested group at the front supplies the address settings that the wired network
  // has too.
  config.setWirelessParams(
      {{BoolType::False, BoolType::True, "10.0.1.2", "255.255.0.0", "10.0.1.1"},
       BoolType::True,
       "wpa2",
       "ccmp",
       "R&D",
       "00:11:22:33:44:55",
       "a<b",
       11,
       "NL"});
  config.setNetworkParams({BoolType::True, BoolType::False, "10.0.0.2", "255.0.0.0", "10.0.0.1"});
  // The encoding set here must not show up: the expected text is made with the default of literal,
  // not with this name.
  config.setEncoding("not for this document");

  const std::string expected = literal(R"(
<configuration>
  <ethernet>
    <snmp>enabled</snmp>
    <dhcp>disabled</dhcp>
    <ip_address>10.0.0.2</ip_address>
    <subnet_mask>255.0.0.0</subnet_mask>
    <gateway>10.0.0.1</gateway>
  </ethernet>
  <wireless>
    <snmp>disabled</snmp>
    <dhcp>enabled</dhcp>
    <ip_address>10.0.1.2</ip_address>
    <subnet_mask>255.255.0.0</subnet_mask>
    <gateway>10.0.1.1</gateway>
    <radio>enabled</radio>
    <security>wpa2</security>
    <crypto>ccmp</crypto>
    <ssid>R&amp;D</ssid>
    <bssid>00:11:22:33:44:55</bssid>
    <key>a&lt;b</key>
    <channel>11</channel>
    <country>NL</country>
  </wireless>
  <usb_timeout>
    <read>10</read>
    <write>20</write>
  </usb_timeout>
  <usb_speed>full</usb_speed>
  <ocp_language>
    <type>3</type>
    <name>German</name>
  </ocp_language>
  <standby_timeout>30</standby_timeout>
  <error_control>med</error_control>
  <imaging_parameters>
    <printhead_resistance>0</printhead_resistance>
    <mfg_power_adjustments>
      <yellow>1</yellow>
      <magenta>2</magenta>
      <cyan>3</cyan>
      <k-resin_front>4</k-resin_front>
      <k-resin_back>5</k-resin_back>
      <k-dye>6</k-dye>
      <overlay>7</overlay>
      <uv_front>8</uv_front>
      <uv_back>9</uv_back>
    </mfg_power_adjustments>
    <user_power_adjustments>
      <yellow>11</yellow>
      <magenta>12</magenta>
      <cyan>13</cyan>
      <k-resin_front>14</k-resin_front>
      <k-resin_back>15</k-resin_back>
      <k-dye>16</k-dye>
      <overlay>17</overlay>
      <uv_front>18</uv_front>
      <uv_back>19</uv_back>
      <inhibit>0</inhibit>
      <helper>21</helper>
    </user_power_adjustments>
  </imaging_parameters>
  <ribbon_motor_parameters>
    <takeup_motor>
      <S0>12.5000</S0>
      <K0>1.0000</K0>
      <Kb>2.0000</Kb>
      <Ka>3.0000</Ka>
      <M0>4.0000</M0>
      <Mb>5.0000</Mb>
      <Ma>-0.0002</Ma>
    </takeup_motor>
  </ribbon_motor_parameters>
  <ribbon_sensor_offset>129</ribbon_sensor_offset>
  <mech_adjustments>
    <film_print_x_offset>1</film_print_x_offset>
    <film_print_y_offset>2</film_print_y_offset>
    <film_transfer_start_offset>3</film_transfer_start_offset>
    <film_end_roll_transfer_offset>4</film_end_roll_transfer_offset>
    <film_extra_transfer_takeup_move>5</film_extra_transfer_takeup_move>
    <card_center_x_offset>6</card_center_x_offset>
    <card_center_y_offset>7</card_center_y_offset>
    <card_transfer_start_y_offset>8</card_transfer_start_y_offset>
    <card_transfer_end_y_offset>9</card_transfer_end_y_offset>
    <card_transfer_roll_y_offset>10</card_transfer_roll_y_offset>
    <card_mag_x_offset>11</card_mag_x_offset>
    <card_smart_card_x_offset>12</card_smart_card_x_offset>
    <card_smart_card_mifare_x_offset>13</card_smart_card_mifare_x_offset>
    <flipper_sensor_offset>14</flipper_sensor_offset>
    <platen_temp_offset>-15</platen_temp_offset>
    <print_speed_adjust>1.50</print_speed_adjust>
    <mag_encode_speed_adjust>-0.25</mag_encode_speed_adjust>
    <color_specific_speed_adjust>
      <y>0.10</y>
      <m>0.20</m>
      <c>0.30</c>
    </color_specific_speed_adjust>
    <color_specific_x_offset>
      <y>-1</y>
      <m>2</m>
      <c>3</c>
    </color_specific_x_offset>
  </mech_adjustments>
  <transfer_settings>
    <transfer_type>single</transfer_type>
    <transfer_temps>
      <top_single>181</top_single>
      <bot_single>182</bot_single>
      <top_double>183</top_double>
      <bot_double>184</bot_double>
      <top_single_offset>-1</top_single_offset>
      <bot_single_offset>0</bot_single_offset>
      <top_double_offset>1</top_double_offset>
      <bot_double_offset>2</bot_double_offset>
      <top_temp_cal>5</top_temp_cal>
      <bot_temp_cal>6</bot_temp_cal>
      <top_temp_tilt>7</top_temp_tilt>
      <bot_temp_tilt>8</bot_temp_tilt>
    </transfer_temps>
    <transfer_speeds>
      <input_single>1.00</input_single>
      <output_single>2.50</output_single>
      <input_double>3.25</input_double>
      <output_double>4.13</output_double>
    </transfer_speeds>
  </transfer_settings>
  <lcd_contrast>255</lcd_contrast>
  <cleaning_thresholds>
    <x_direction_card_path>100</x_direction_card_path>
    <y_direction_card_path>200</y_direction_card_path>
    <transfer_rollers>300</transfer_rollers>
    <pre_warning>0</pre_warning>
  </cleaning_thresholds>
  <lamination>
    <laminate_common>
      <patch_length_adj>1</patch_length_adj>
      <coarse_x_offset>2</coarse_x_offset>
      <speed_adjust>3</speed_adjust>
      <passthru_speed_adj>4</passthru_speed_adj>
    </laminate_common>
    <top_laminate>
      <laminate_control>
        <top_x_adj_fine_offset>5</top_x_adj_fine_offset>
        <top_temp_adjust>6</top_temp_adjust>
      </laminate_control>
    </top_laminate>
    <bottom_laminate>
      <laminate_control>
        <bot_x_adj_fine_offset>7</bot_x_adj_fine_offset>
        <bot_temp_adjust>-8</bot_temp_adjust>
      </laminate_control>
    </bottom_laminate>
  </lamination>
  <mag_start_sentinel_corrections>
    <track1>-1</track1>
    <track2>0</track2>
    <track3>3</track3>
  </mag_start_sentinel_corrections>
  <clock>
    <month>3</month>
    <day>14</day>
    <year>2024</year>
    <hour>9</hour>
    <minute>5</minute>
  </clock>
  <active_lut>2</active_lut>
  <mag_verification_threshold>200</mag_verification_threshold>
</configuration>
)");
  EXPECT_EQ(build(), expected);
  // The second build has to give the same text, which shows that building does not use up or alter
  // the settings.
  EXPECT_EQ(build(), expected);

  config.resetConfigValues();
  EXPECT_EQ(build(), literal("\n<configuration/>\n"));
}

TEST_F(ConfigDocument, LeavesOutValuesThatMeanNotSetButKeepsTheirSections) {
  // Calling a setter can be enough to create its section, even if no value in it is written. The
  // USB timeouts and the LCD contrast are different: without a value they leave no trace in the
  // document.
  config.setNetworkParams({});
  config.setWirelessParams({});
  config.setUSBTimeouts(std::nullopt, std::nullopt);
  config.setHeadResistance(-1);
  // For these card offsets 65535 means not set, just like a missing optional, so both arguments
  // are left out and only the empty section remains.
  config.setEncoderOffsets(std::nullopt, 65535);
  config.setMifareEncoderOffset(65535);
  config.setTransferType("");
  config.setTransferTempOffsets({}, {});
  config.setLCDContrast(0);
  // An interval of 0 counts as not set, so the section stays but has no elements.
  config.setCleaningIntervals(0, 0, 0);
  config.setMagStartSentinelTrack2(std::nullopt);

  EXPECT_EQ(build(), literal(R"(
<configuration>
  <ethernet/>
  <wireless/>
  <imaging_parameters/>
  <mech_adjustments/>
  <transfer_settings>
    <transfer_temps/>
  </transfer_settings>
  <cleaning_thresholds/>
  <mag_start_sentinel_corrections/>
</configuration>
)"));
}

TEST_F(ConfigDocument, ReplacesAWholeGroupButKeepsASentinelThatIsNotGiven) {
  // The second call replaces the whole group, so the address given by the first is gone and only
  // the SNMP setting remains.
  config.setNetworkParams({.ipAddress = "10.0.0.2"});
  config.setNetworkParams({.snmp = BoolType::True});
  config.setEncoderOffsets(1, 2);
  // The encoder offsets are a group as well: the missing first value erases the stored 1, and the
  // second changes from 2 to 3.
  config.setEncoderOffsets(std::nullopt, 3);
  config.setMagStartSentinelTrack1(4);
  // A sentinel works the other way round: a missing value leaves the stored 4 in place.
  config.setMagStartSentinelTrack1(std::nullopt);

  EXPECT_EQ(build(), literal(R"(
<configuration>
  <ethernet>
    <snmp>enabled</snmp>
  </ethernet>
  <mech_adjustments>
    <card_smart_card_x_offset>3</card_smart_card_x_offset>
  </mech_adjustments>
  <mag_start_sentinel_corrections>
    <track1>4</track1>
  </mag_start_sentinel_corrections>
</configuration>
)"));
}

TEST_F(ConfigDocument, HasAWordForEveryValueListedOrNot) {
  int number = 0;
  // The names stand in the order of their numbers, from 0 for English to 5 for Italian. Number 6
  // is not a known language and gets an empty name, but the element is still written.
  for (const std::string name :
       {"English", "French", "Spanish", "German", "Portuguese", "Italian", ""}) {
    config.setOCPLanguage(static_cast<OCPLanguage>(number++));
    EXPECT_THAT(build(), HasSubstr("<name>" + name + "</name>"));
  }

  number = 0;
  // Number 3 lies past the three levels and gets the same word as number 2. The "<" at the end of
  // the fragment makes sure that the whole word is compared and not just its beginning.
  for (const std::string word : {"high", "med", "none", "none"}) {
    config.setErrorControlLevel(static_cast<ErrorControlLevel>(number++));
    EXPECT_THAT(build(), HasSubstr("<error_control>" + word + '<'));
  }

  // Values outside the enumerations fall back to a fixed word, "high" for the speed and "disabled"
  // for a switch, so the document never lacks a word where one is expected.
  config.setUSBSpeed(static_cast<USBSpeed>(7));
  config.setNetworkParams({.dhcp = static_cast<BoolType>(-1)});
  EXPECT_THAT(build(), HasSubstr("<usb_speed>high<"));
  EXPECT_THAT(build(), HasSubstr("<dhcp>disabled<"));
}

}  // namespace
}  // namespace tavrin
