/*
 * Compares the XML documents for commands, keys, panel messages and identities with expected
 * texts, either whole or by a telling fragment. Builders called on the class itself get their
 * content as arguments. The panel and card documents are built from an XMLConfig object, which
 * keeps the lines, card fields and encoding stored by earlier calls until they are cleared or
 * reset. Much of the checking concerns what happens to a value that is empty, zero or missing,
 * since the builders differ in this.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <tuple>

#include "documents/literal.h"
#include "documents/xml_config.h"

namespace tavrin {
namespace {

using testing::HasSubstr;

TEST(DeviceControlDocument, HoldsTheElementOfItsCommand) {
  // The command code picks the element. Codes 15 to 17 write "scal" with a spool attribute, while
  // 27 and 32 have a fixed content and ignore the value. Code 26 adds the iterations when they are
  // not 0, even if negative; code 7 leaves them out.
  const std::tuple<int, const char*, int, std::string> cases[] = {
      {7, "engine_to_flipper_eject", 1, "<transport>engine_to_flipper_eject</transport>"},
      {15, "both", 0, R"(<laminator spool="both">scal</laminator>)"},
      {16, "top", 0, R"(<laminator spool="top">scal</laminator>)"},
      {17, "bottom", 0, R"(<laminator spool="bottom">scal</laminator>)"},
      {18, "default", 0, "<laminator>default</laminator>"},
      {19, "save", 0, "<laminator>save</laminator>"},
      {21, "", 0, "<clean></clean>"},
      {26, "scan", 0, "<radio>scan</radio>"},
      {26, "scan", -2, R"(<radio iterations="-2">scan</radio>)"},
      {27, "ignored", 0, "<reject_bin>clear</reject_bin>"},
      {32, "ignored", 0, "<laminator>read</laminator>"},
  };
  for (const auto& [code, value, iterations, element] : cases) {
    EXPECT_EQ(XMLConfig::BuildDeviceCntrlCmd(static_cast<DeviceCommand>(code), value, iterations),
              literal("\n<device_control>\n\t" + element + "\n</device_control>\n"));
  }
  // Code 30 has no element, so the root closes itself. That differs from code 21 above, whose
  // element is written even with an empty value.
  EXPECT_EQ(XMLConfig::BuildDeviceCntrlCmd(static_cast<DeviceCommand>(30), "x"),
            literal("\n<device_control/>\n"));
}

TEST(SecureDocument, PadsTheModulusAndTheInterimKeyButNotTheBase) {
  // 31 is 1f in hexadecimal and is filled up to sixteen digits after the 0x, whereas the base 10
  // becomes a bare "a". The interim key uses the top bit, so it has to be handled as an unsigned
  // 64-bit number.
  EXPECT_EQ(XMLConfig::BuildKeyExchange(31, 10, 0xFEDCBA9876543210), literal(R"(
<diffie_hellman>
  <modulus>0x000000000000001f</modulus>
  <base>a</base>
  <host_interim_key>0xfedcba9876543210</host_interim_key>
</diffie_hellman>
)"));
}

TEST(SecureDocument, PutsTheActionNameRightAfterTheStartTag) {
  // No timeout is set here, and the document has no element for it. The empty nonce still gets its
  // attribute.
  SecureActionRequest request{"lock_printer", "QLT Series 8", "1234", "", "AB12"};
  EXPECT_EQ(XMLConfig::BuildSPSecureAction(request).view(), literal(R"(
<action>lock_printer
  <printer model="QLT Series 8" serial="1234" nonce=""/>
  <hmac>AB12</hmac>
</action>
)"));

  // Once set, even a negative timeout is written, as the last element. The action decides its
  // name: open_uhf_port turns it into uhf_timeout.
  request.timeout = -5;
  EXPECT_THAT(XMLConfig::BuildSPSecureAction(request).view(),
              HasSubstr("</hmac>\n\t<timeout>-5</timeout>\n</action>\n"));
  request.action = "open_uhf_port";
  EXPECT_THAT(XMLConfig::BuildSPSecureAction(request).view(),
              HasSubstr("<uhf_timeout>-5</uhf_timeout>"));
}

TEST(SecureDocument, AsksForTheKeysWithThePasskey) {
  EXPECT_EQ(XMLConfig::BuildGetSecureAction("00FF").view(), literal("\n<passkey>00FF</passkey>\n"));
}

// The caller's elements bring their own tabs and line ends, so an empty string leaves a set with
// nothing between its tags.
std::string keysDocument(const std::string& elements) {
  return literal("\n<keys>\n\t<set>\n" + elements + "\t</set>\n</keys>\n");
}

TEST(SecureDocument, SetsAKeyOfTheGivenType) {
  // The type chooses the pair of element names, and an empty key drops its element. Type 4 has no
  // names, so only the passkey remains.
  const std::tuple<int, const char*, const char*, std::string> cases[] = {
      {1, "A", "B",
       "\t\t<current_host_authentication_key>A</current_host_authentication_key>\n"
       "\t\t<new_host_authentication_key>B</new_host_authentication_key>\n"},
      {2, "A", "", "\t\t<current_data_encryption_key>A</current_data_encryption_key>\n"},
      {2, "", "B", "\t\t<new_data_encryption_key>B</new_data_encryption_key>\n"},
      {3, "A", "B",
       "\t\t<current_printer_lock_key>A</current_printer_lock_key>\n"
       "\t\t<new_printer_lock_key>B</new_printer_lock_key>\n"},
      {4, "A", "B", ""},
  };
  for (const auto& [type, current, replacement, elements] : cases) {
    EXPECT_EQ(XMLConfig::BuildSetSecurityKey(static_cast<SecurityKeyType>(type), "P", current,
                                             replacement)
                  .view(),
              keysDocument("\t\t<current_passkey>P</current_passkey>\n" + elements));
  }
}

TEST(SecureDocument, WritesTheBinaryPasskeyInHexadecimal) {
  // A binary passkey is its first sixteen bytes: FF, 80 and the fourteen letters from k to x,
  // which give 32 digits. The rest of the text is ignored.
  const char* binary = "\xFF\x80klmnopqrstuvwx and more";
  EXPECT_EQ(XMLConfig::BuildPasskey(PasskeyMode::CurrentIsBinary, binary, "new").view(),
            keysDocument("\t\t<current_passkey>FF806B6C6D6E6F707172737475767778</current_passkey>\n"
                         "\t\t<new_passkey>new</new_passkey>\n"));
  // The mode tells which of the two passkeys is binary; the other is written as it stands. An
  // empty current passkey keeps its tags, unlike the empty keys in the test before.
  EXPECT_EQ(XMLConfig::BuildPasskey(PasskeyMode::NewIsBinary, "", binary).view(),
            keysDocument("\t\t<current_passkey></current_passkey>\n"
                         "\t\t<new_passkey>FF806B6C6D6E6F707172737475767778</new_passkey>\n"));
  EXPECT_THAT(XMLConfig::BuildPasskey(PasskeyMode::BothAreText, "a", "b").view(),
              HasSubstr(">a</current_passkey>\n\t\t<new_passkey>b<"));
  // The text is fifteen bytes long, one short of a binary passkey, so no document is built at all.
  EXPECT_TRUE(XMLConfig::BuildPasskey(PasskeyMode::NewIsBinary, "a", "fifteen bytes..").empty());
}

TEST(PanelDocument, ShowsTheLinesInTheOrderInWhichTheyWereAdded) {
  XMLConfig config;
  config.addOCPLine({.line = 2, .reverse = true, .doubleSize = true, .text = "A & B"});
  config.addOCPLine({.line = 0, .doubleSize = true, .toggle = true, .text = " "});
  config.addOCPLine({.line = 0, .underline = true, .text = "C"});
  EXPECT_EQ(config.BuildDisplayMsg(true, false), literal(R"(
<display_message>
  <ocp lock="yes" refresh="no">
    <text line="2" reverse="yes" underline="no" double="yes" toggle="no">A &amp; B</text>
    <text line="0" reverse="no" underline="no" double="yes" toggle="yes"> </text>
    <text line="0" reverse="no" underline="yes" double="no" toggle="no">C</text>
  </ocp>
</display_message>
)",
                                                         "ISO-8859-1"));

  // Three lines are already there, so five more would make eight. The count stops at seven and the
  // last one is dropped.
  for (int line = 0; line < 5; ++line) config.addOCPLine({});
  EXPECT_EQ(config.getOCPLineCount(), 7u);

  config.clearOCPStruct();
  EXPECT_THAT(config.BuildDisplayMsg(false, true), HasSubstr(R"(<ocp lock="no" refresh="yes"/>)"));
}

TEST(PanelDocument, LosesItsLinesAndItsEncodingWithAConfigurationReset) {
  constexpr std::string_view kButton = R"(
<display_message>
  <ocp>
    <button>3</button>
  </ocp>
</display_message>
)";
  XMLConfig config;
  config.addOCPLine({.text = "A"});
  // The encoding belongs to the object, so it also applies to a document that shows none of the
  // stored lines. The reset brings back ISO-8859-1.
  config.setEncoding("Shift_JIS");
  EXPECT_EQ(config.BuildButtonSelect(OCPButton::Right), literal(kButton, "Shift_JIS"));

  config.resetConfigValues();
  EXPECT_EQ(config.getOCPLineCount(), 0u);
  EXPECT_EQ(config.BuildButtonSelect(OCPButton::Right), literal(kButton, "ISO-8859-1"));
}

TEST(IdentityDocument, HoldsOnlyWhatIsGiven) {
  EXPECT_EQ(XMLConfig::BuildPrinterID({}), literal("\n<printer_id/>\n"));
  // The serial number is written as a signed 32-bit value, so 0xFFFFFFFF becomes -1, and a serial
  // of 0 counts as given. The address comes before the printhead serial in the initialiser but
  // after it in the document.
  EXPECT_EQ(XMLConfig::BuildPrinterID(
                {"Pelko", "KV100", 0xFFFFFFFF, 0, "00:11", "H1", "XI", "0x1F", true}),
            literal(R"(
<printer_id>
  <vendor>Pelko</vendor>
  <printer_model>KV100</printer_model>
  <printer_serial>-1</printer_serial>
  <laminator_serial>0</laminator_serial>
  <printhead_serial>H1</printhead_serial>
  <physical_address>00:11</physical_address>
  <oem_country>XI</oem_country>
  <media_auth_cfg>0x0x1F</media_auth_cfg>
  <eeprom_locked>yes</eeprom_locked>
</printer_id>
)"));
}

TEST(CardDocument, HoldsEveryElementGivenOrNot) {
  XMLConfig config;
  // Each field holds its own position, so two swapped fields would show up as numbers out of
  // order.
  config.cardInfo() = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10",
                       "11", "12", "13", "14", "15", "16", "17", "18", "19", "20"};
  EXPECT_EQ(config.BuildCardInfoXmlDoc(), literal(R"(
<configuration>
  <card>
    <information>
      <type>1</type>
      <pelko_part_number>2</pelko_part_number>
      <description>3</description>
      <thickness>4</thickness>
      <mag_stripe>5</mag_stripe>
      <coercivity>6</coercivity>
      <contact_encode>7</contact_encode>
      <non_contact_encode>8</non_contact_encode>
    </information>
    <transfer_temps>
      <top_single>9</top_single>
      <bot_single>10</bot_single>
      <top_double>11</top_double>
      <bot_double>12</bot_double>
    </transfer_temps>
    <transfer_speeds>
      <input_single>13</input_single>
      <output_single>14</output_single>
      <input_double>15</input_double>
      <output_double>16</output_double>
    </transfer_speeds>
    <laminator_adjustments>
      <top_temp_adjust>17</top_temp_adjust>
      <bot_temp_adjust>18</bot_temp_adjust>
      <speed_adjust>19</speed_adjust>
    </laminator_adjustments>
    <cal_table>20</cal_table>
  </card>
</configuration>
)"));

  config.ClearCardInfoStruct();
  // Cleared fields still appear, as self-closing elements, whereas the printer identity leaves out
  // what it is not given.
  EXPECT_THAT(config.BuildCardInfoXmlDoc(),
              HasSubstr("<speed_adjust/>\n\t\t</laminator_adjustments>\n\t\t<cal_table/>"));
}

TEST(ServiceDocument, KeepsTheEndTagOfAnEmptyValue) {
  // The empty month needs a separate start and end tag; the self-closing form of the card document
  // would not match.
  EXPECT_EQ(XMLConfig::BuildServiceCode("A1", "2024", "", "14"), literal(R"(
<service>
  <code>A1</code>
  <year>2024</year>
  <month></month>
  <day>14</day>
</service>
)"));
}

}  // namespace
}  // namespace tavrin
