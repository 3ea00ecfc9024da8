// The replies that say what a printer is, is fitted with and is loaded with.
#include "documents/xml_job_control.h"
#include "state/reply_test.h"

namespace tavrin {
namespace {

using namespace XMLParser;
using testing::ElementsAre;
using testing::FieldsAre;

using IdentityReply = ReplyTest;
using CardReplies = ReplyTest;
using MediaReply = ReplyTest;

// The printer and laminator parsers each take their part of the same reply, and both turn packed
// serial numbers into labels, so 40124983 is expected as Q7A123400567.
TEST_F(IdentityReply, GivesThePrinterAndItsLaminator) {
  constexpr std::string_view kReply = R"(<printer_id>
    <vendor>Pelko</vendor><printer_model>QLT Series 9</printer_model>
    <printer_serial>40124983</printer_serial><physical_address>00:07</physical_address>
    <wireless_physical_address>00:08</wireless_physical_address>
    <printhead_serial>PH1</printhead_serial><oem_country>US</oem_country>
    <firmware_version>V1</firmware_version><mab_fw_version>V2</mab_fw_version>
    <hcb_fw_version>V3</hcb_fw_version><tavrin_version>V4</tavrin_version>
    <media_auth_cfg>on</media_auth_cfg><eeprom_locked>YES</eeprom_locked>
    <laminator_serial>268976131</laminator_serial><laminator_fw_version>L1</laminator_fw_version>
    <lam_mab_fw_version/></printer_id>)";
  parsePrinterId(kReply, config, EepromLock::Required, error);
  EXPECT_THAT(
      std::tie(config.vendor, config.model, config.serNum, config.macAddress,
               config.wirelessMacAddress, config.printheadSerialNumber, config.printerOemCountry),
      FieldsAre("Pelko", "QLT Series 9", "Q7A123400567", "00:07", "00:08", "PH1", "US"));
  // The lock is false although the reply says YES: the capital letters are not taken for a yes.
  EXPECT_THAT(std::tie(config.firmwareVersion, config.mediaVersion, config.heaterVersion,
                       config.familyVersion, config.mediaAuthConfig, config.eepromLocked),
              FieldsAre("V1", "V2", "V3", "V4", "on", false));
  // An element that is there but empty gives an empty text, while an absent one gives no value, as
  // the next check shows.
  EXPECT_THAT(parseLaminatorInfo(kReply, error), FieldsAre("Q9B010200003", "L1", ""));
  EXPECT_THAT(parseLaminatorInfo("<printer_id/>", error),
              FieldsAre(std::nullopt, std::nullopt, std::nullopt));
}

// The model has to match exactly: a blank after QLT Series 8 is enough to leave all five flags
// down.
TEST_F(IdentityReply, RaisesTheFlagsOfTheExactModel) {
  const std::pair<const char*, const char*> cases[] = {
      {"QLT Series 7", "B"}, {"QLT Series 8", "A"}, {"QLT Series 9", "AC"},
      {"QLT Series 8 ", ""}, {"KV100", "BD"},       {"KV150", "BD"},
      {"KV300", "BD"},       {"KV350", "BD"},       {"My RDX 2", "F"}};
  for (const auto& [model, expected] : cases) {
    // Clears the flags of the model before, so that each case shows what its own name raises.
    config.ClearPrinterIdData();
    parsePrinterId(in("printer_id/printer_model", model), config, EepromLock::Optional, error);
    // repeated() writes a letter once for true and not at all for false. Comparing the joined
    // letters therefore also catches a flag that should have stayed down.
    EXPECT_EQ(repeated("A", config.isAstrel) + repeated("B", config.isBorvan) +
                  repeated("C", config.isCeldra) + repeated("D", config.isDunmir) +
                  repeated("F", config.isPrintFarm),
              expected)
        << model;
  }
}

// With EepromLock::Required an empty lock element is an error, but the fields already read, such
// as the vendor, are kept.
TEST_F(IdentityReply, CanBeRequiredToReportTheEepromLock) {
  parsePrinterId(in("printer_id", "<vendor>Pelko</vendor><eeprom_locked/>"), config,
                 EepromLock::Required, error);
  EXPECT_EQ(takeError(), 65009);
  EXPECT_EQ(config.vendor, "Pelko");
}

// The parser fills two objects: caps describes the printer, and builder learns which encoders it
// may address. Tests look at both, since the two can differ.
class CapabilitiesReply : public ReplyTest {
 protected:
  void parse(std::string_view content) {
    parseCapabilities(in("capabilities", content), caps, builder, error);
  }

  CapabilitiesVariables caps;
  XMLJobControl builder{[] { return ""; }};
};

// Several options depend on loose rules. The wifi port is found inside a longer text and is not
// undone by the lan port after it, No with a capital does not switch the passkey protection off,
// and an empty barcodes element is enough to report barcodes.
TEST_F(CapabilitiesReply, GivesEveryOption) {
  parse(R"(<device_ports><device_port><type>usb</type></device_port>
      <device_port><type>a wifi card</type></device_port>
      <device_port><type>lan</type></device_port></device_ports>
    <security><passkey_protection>No</passkey_protection>
      <encryption_algorithm>aes</encryption_algorithm></security>
    <memory><ram>64</ram><flash>32</flash></memory>
    <print_system>retransfer</print_system><print_type>2_side</print_type>
    <laminator>present</laminator><laminator_type>2_side</laminator_type>
    <media_path><atm>yes</atm><magazine_capacity>150</magazine_capacity></media_path>
    <mag_encoder>iso</mag_encoder><mag_stripe>bottom</mag_stripe>
    <internal_encoder><comms_channel>usb</comms_channel><contact_encoding>yes</contact_encoding>
      <contactless_encoder>mifare</contactless_encoder></internal_encoder>
    <contact_station>yes</contact_station><barcodes/>)");
  EXPECT_THAT(std::tie(caps.ramSize, caps.flashSize, caps.magazineCapacity),
              FieldsAre(64, 32, 150));
  EXPECT_THAT(std::tie(caps.encryptionAlgorithm, caps.printSystem, caps.magEncoder, caps.magStripe,
                       caps.commsChannel, caps.contactlessEncoder),
              FieldsAre("aes", "retransfer", "iso", "bottom", "usb", "mifare"));
  EXPECT_THAT(
      std::vector({caps.wifiAvailable, caps.passkeyProtection, caps.retransfer, caps.dualSidedPrint,
                   caps.hasLaminator, caps.twoSidedLaminator, caps.atmSlot, caps.contactEncoding,
                   caps.contactStation, caps.hasBarcode, builder.isContactEncoderAvailable(),
                   builder.isContactlessEncoderAvailable()}),
      testing::Each(true));
}

// The counterpart of the test above: WIFI in capitals is not recognised, the lower-case no does
// switch the protection off, and an empty contactless encoder counts as none fitted.
TEST_F(CapabilitiesReply, APlainPrinterHasNoOptions) {
  parse(in("device_ports/device_port/type", "WIFI") + in("security/passkey_protection", "no") +
        in("print_system", "direct") + in("print_type", "1_side") + in("laminator", "none") +
        in("mag_encoder", "") + in("internal_encoder/contactless_encoder", ""));
  EXPECT_THAT(
      std::vector({caps.wifiAvailable, caps.passkeyProtection, caps.retransfer, caps.dualSidedPrint,
                   caps.hasLaminator, caps.hasBarcode, builder.isContactlessEncoderAvailable()}),
      testing::Each(false));
  // An empty mag_encoder element is stored as the word none, not as an empty text.
  EXPECT_EQ(caps.magEncoder, "none");
}

// Both elements set the same switch in builder, so the order in the reply matters: the no comes
// last and wins. caps.contactStation has a field of its own and stays true.
TEST_F(CapabilitiesReply, TheLaterElementDecidesOnTheContactEncoder) {
  parse(in("contact_station", "yes") + in("internal_encoder/contact_encoding", "no"));
  EXPECT_TRUE(caps.contactStation);
  EXPECT_FALSE(builder.isContactEncoderAvailable());
}

TEST_F(CapabilitiesReply, KeepsUpTo25Interfaces) {
  const std::string entry =
      in("software_interface", in("protocol", "tqx") + in("transport", "tcp") + in("port", "9100"));
  // Of 40 entries the first 25 are kept.
  parse(in("software_interfaces", repeated(entry, 40)));
  EXPECT_EQ(caps.intData.size(), 25U);
  // The list starts afresh with each parse, or these two entries would follow the earlier 25. A
  // child with another name still takes up a place, but its port is not read and stays 0.
  parse(in("software_interfaces", in("other/port", "1") + entry));
  EXPECT_THAT(caps.intData, ElementsAre(FieldsAre("", "", 0), FieldsAre("tqx", "tcp", 9100)));
}

// Wraps text in the card and information elements that the card parsers expect.
std::string card(std::string_view information) { return in("card/information", information); }

// Reading the list ends at the first element that is not a card, so the card called late, behind
// the end element, is not listed. The default card stands outside cards and is not part of it
// either.
TEST_F(CardReplies, EveryListedCardCanBeFoundWithItsOwnXml) {
  parseCardTypes(
      in("media", in("default", card(in("type", "99"))) +
                      in("cards", card(in("type", "5")) + "<card/>" +
                                      card(in("type", "40") + in("description", "A&amp;B") +
                                           in("type", "41")) +
                                      "<end/>" + card(in("description", "late")))),
      job, error);
  // Only cards with a description appear here. The card of type 5 has none, yet it can still be
  // found by its type.
  EXPECT_THAT(job.cardValues(), ElementsAre("A&B"));
  EXPECT_NE(job.findCard(5), nullptr);
  // The empty card has neither type nor description, and looking for 0 or an empty text must not
  // turn it up.
  EXPECT_EQ(job.findCard(0), nullptr);
  EXPECT_EQ(job.findCard(""), nullptr);
  // ASSERT_NE ends the test on null, so the pointer is not dereferenced below.
  ASSERT_NE(job.findCard("A&B"), nullptr);
  // The first of the two type elements counts, hence 40 and not 41. The description is unescaped,
  // but the stored XML keeps both types and escapes the ampersand again.
  EXPECT_THAT(
      *job.findCard("A&B"),
      FieldsAre(
          40, "A&B",
          "<card>\n\t<information>\n\t\t<type>40</type>\n\t\t<description>A&amp;B</description>\n"
          "\t\t<type>41</type>\n\t</information>\n</card>\n"));
}

TEST_F(CardReplies, KeepUpTo260Cards) {
  parseCardTypes(in("media/cards", repeated(card(in("description", "PVC")), 300)), job, error);
  EXPECT_EQ(job.availableCards.size(), 260U);
}

// The stripe is checked first: without one, a coercivity in the reply is ignored. Upper and lower
// case are treated alike for both elements.
TEST_F(CardReplies, OnlyACardWithAStripeHasACoercivity) {
  const auto coercivity = [&](const char* stripe, const char* text) {
    return parseCardCoercivity(card(in("mag_stripe", stripe) + in("coercivity", text)), error);
  };
  EXPECT_EQ(coercivity("YES", "Low"), MagCoercivity::LowCo);
  EXPECT_EQ(coercivity("yes", "high"), MagCoercivity::HighCo);
  EXPECT_EQ(coercivity("yes", "Medium"), std::nullopt);
  EXPECT_EQ(coercivity("no", "low"), std::nullopt);
  // An unknown coercivity or a card without a stripe gives no value but is not an error. The error
  // comes from a striped card whose coercivity element is absent, as below.
  EXPECT_EQ(takeError(), 0);
  parseCardCoercivity(card(in("mag_stripe", "yes")), error);
  EXPECT_EQ(takeError(), 65009);
}

// The number counts cards from 1 by position; the chosen second card has no id. Its XML is written
// anew: blanks between elements give way to line breaks and tabs, attributes are kept, and the
// empty bottom element is shortened.
TEST_F(CardReplies, ACustomCardBecomesAConfigurationOfItsOwn) {
  constexpr std::string_view kReply = R"(<configuration><cards><card id="1"><a>1</a></card>
    <card> <heat><top min="0" max="9">5</top><bottom></bottom></heat> </card></cards></configuration>)";
  EXPECT_EQ(buildCustomCardConfiguration(kReply, 2, error),
            "<configuration>\n<cards>\n<card>\n\t<heat>\n\t\t<top min=\"0\" max=\"9\">5</top>\n"
            "\t\t<bottom/>\n\t</heat>\n</card>\n</cards>\n</configuration>\n");
  // The reply has two cards, so 0 and 3 name none of them. The first card gives an empty text as
  // well.
  for (const std::uint8_t number : std::initializer_list<std::uint8_t>{0, 1, 3}) {
    EXPECT_EQ(buildCustomCardConfiguration(kReply, number, error), "");
  }
}

// Numbers the six elements shared by ribbon, film and laminates from type up, so media(11) has
// part number 12 and 16 panels remaining.
std::string media(int type) {
  return numbered(type, {"type", "pelko_part_number", "description", "oem_country", "initial_size",
                         "panels_remaining"});
}

TEST_F(MediaReply, GivesRibbonFilmAndLaminates) {
  const std::string reply =
      in("get_media_status",
         in("ribbon", media(11) + in("panel_current", "Y") + in("diam_ribbon_payout", "51.75") +
                          in("diam_ribbon_takeup", "2e1")) +
             in("film", media(21) + in("diam_film_payout", "1.5") + in("diam_film_takeup", "2.5")) +
             in("top_laminate", media(31)) + in("bottom_laminate", media(41)));
  parseRibbonData(reply, config, error);
  parseFilmData(reply, config, error);
  parseLaminateData(reply, config, error);
  // FieldsAre takes a struct apart by structured binding, which needs the members in a single
  // class. The cast to the base Media leaves out what the ribbon adds; those fields are compared
  // separately.
  EXPECT_THAT(static_cast<Media&>(config.ribbon), FieldsAre(11, "12", "13", "14", 15, 16));
  // Diameters may be written with an exponent: 2e1 is read as 20.
  EXPECT_THAT(std::tie(config.ribbon.panelCurrent, config.ribbon.payoutDiameter,
                       config.ribbon.takeupDiameter),
              FieldsAre("Y", 51.75, 20));
  EXPECT_THAT(std::tie(config.film.type, config.film.payoutDiameter, config.film.takeupDiameter),
              FieldsAre(21, 1.5, 2.5));
  EXPECT_EQ(config.topLaminateMedia.type, 31);
  EXPECT_EQ(config.bottomLaminateMedia.type, 41);
  EXPECT_TRUE(config.ribbonDataValid && config.filmDataValid && config.laminateDataValid);
}

// Two replies with one laminate each do not add up to a valid pair. After the second the top
// laminate is known, the bottom one is 0 and the data is still marked as not valid.
TEST_F(MediaReply, LaminatesCountAsReadOnlyTogether) {
  parseLaminateData(in("get_media_status/bottom_laminate", media(41)), config, error);
  parseLaminateData(in("get_media_status/top_laminate", media(31)), config, error);
  EXPECT_EQ(config.topLaminateMedia.type, 31);
  EXPECT_EQ(config.bottomLaminateMedia.type, 0);
  EXPECT_FALSE(config.laminateDataValid);
}

// For this model the part number and the panels remaining come from part_number and
// ribbon_remaining, hence 7 and 8 and not the 2 and 6 of media(1). The type and description
// elements are passed over, while country and initial size are read as usual.
TEST_F(MediaReply, AKvRibbonHasElementsOfItsOwn) {
  config.isDunmir = true;
  parseRibbonData(
      in("get_media_status/ribbon",
         media(1) + numbered(7, {"part_number", "ribbon_remaining", "diam_ribbon_payout"})),
      config, error);
  EXPECT_THAT(static_cast<Media&>(config.ribbon), FieldsAre(0, "7", "", "4", 5, 8));
  EXPECT_EQ(config.ribbon.payoutDiameter, 9);
}

// The description is put together from the panel names. A lone K or W is worded differently
// depending on whether there is a part number, and a long list loses the Z at the end of each name
// and is cut at 259 characters.
TEST_F(MediaReply, AKvRibbonIsDescribedByItsPanels) {
  struct Case {
    std::string partNumber;
    std::vector<std::string> panels;
    std::string description;
  };
  const Case cases[] = {
      {"8", {"Y", "M", "C", "K", "O"}, "YMCKO"},
      {"8", {"K"}, "MONO BLACK"},
      {"", {"K"}, "MONOCHROME"},
      {"8", {"W"}, "MONO WHITE"},
      {"", {"W"}, "W"},
      {"8", {"1/2 K", "1/2", "O"}, "KrO"},
      {"8", {"1/2 YMCKO"}, "1/2 YMCKO"},
      {"8", std::vector<std::string>(99, "XXXXXXXXXZ"), std::string(259, 'X')},
  };
  config.isDunmir = true;
  for (const Case& each : cases) {
    std::string panels;
    for (const std::string& panel : each.panels) panels += in("panel", panel);
    // Clears the description of the case before, so that a parse which sets none cannot pass on
    // the old text.
    config.ClearRibbonData();
    parseRibbonData(
        in("get_media_status/ribbon", in("part_number", each.partNumber) + in("sequence", panels)),
        config, error);
    EXPECT_EQ(config.ribbon.description, each.description);
  }
}

}  // namespace
}  // namespace tavrin
