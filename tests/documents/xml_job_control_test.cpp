/*
 * Checks, character by character where it matters, the XML that XMLJobControl makes of a job. A
 * test fills one job object through its setters and then builds; the build returns the document
 * and empties the job, so that several jobs can follow each other through one object. The
 * fixture's helpers end in build(), which supplies the settings without which nothing is written.
 * A few values outlast a build, and the later tests pin those.
 */
#include "documents/xml_job_control.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>

#include "documents/literal.h"

namespace tavrin {
namespace {

using testing::HasSubstr;

// A value that no enumeration lists.
template <class Enum>
constexpr Enum kUnlisted = static_cast<Enum>(99);

class JobDocument : public testing::Test {
 protected:
  // Sets the job settings before each build, because a build uses them up. A test's own settings
  // replace the defaults whole, so a type or thickness that it leaves out becomes 0, not 2 or 30.
  std::string build(const JobSettingsElement& settings = {.cardType = 2, .cardThickness = 30}) {
    job.setJobSettings(settings);
    return job.BuildJobControl();
  }

  // The default layer is of type NA and adds no graphic element, so the panel closes itself and a
  // test can match its whole tag. Without side settings the front would be left out.
  std::string buildPanel(const PrintElement& print,
                         const GraphicsElement& layer = {.graphicType = GraphicType::NA}) {
    job.setSideSettings(Side::Front, {});
    job.addPrintElement(Side::Front, print);
    job.addGraphicsElement(Side::Front, layer);
    return build();
  }

  std::string buildStripe(const MagElement& mag) {
    job.setSideSettings(Side::Back, {});
    job.setMagElement(mag);
    return build();
  }

  // Declared before the job, whose number source counts it up through `this`. Each test has a new
  // fixture and starts at uuid-1.
  int uuidCount = 0;
  XMLJobControl job{[this] { return "uuid-" + std::to_string(++uuidCount); }};
};

TEST_F(JobDocument, DescribesATwoSidedCardWithChipsAndAStripe) {
  job.setSideSettings(Side::Back,
                      {Orientation::Portrait, Rotation::Rotate180, SharpnessLevel::Low, "text"});
  // The placement 0xC00A is written in decimal, 49162. MonoK takes the second preheat value, -1;
  // color takes the first.
  job.addPrintElement(Side::Back, {PrintType::MonoK, 1, 0xC00A, true, true, "halftone", 5, -1});
  // The offsets are written as a pair: y is 0 here, so x = -3 is dropped too, while -2 and 5 below
  // both appear.
  job.addGraphicsElement(Side::Back, {PrintType::MonoK, GraphicType::MonoPlane, 3, 0, -3, 0});
  job.setSmartCardType(Side::Back, SmartCardType::MIFARE, false);
  job.setSideSettings(Side::Front, {});
  // The first settings of a side win, so this k_mode is not written.
  job.setSideSettings(Side::Front, {.kMode = "too late"});
  job.addPrintElement(Side::Front, {.fillColor = 0x00FF00, .colorPreheat = 12, .kPreheat = 7});
  job.addPrintElement(Side::Front, {.type = PrintType::Overlay, .fillColor = 1});
  job.addGraphicsElement(Side::Front, {PrintType::Color, GraphicType::BMP, 1, 100, 0, 0});
  job.addGraphicsElement(Side::Front, {PrintType::Overlay, GraphicType::NA, 2});
  job.addGraphicsElement(Side::Front, {PrintType::Color, GraphicType::RedPlane, 2, 50, -2, 5});
  job.setSmartCardType(Side::Front, SmartCardType::Contact, true);
  job.setSmartCardType(Side::Front, SmartCardType::None, true);
  job.setSmartCardType(Side::Front, SmartCardType::UHF, true);
  // Track 2 is described but has no data, so it is left out. Hex data gets a prefix and keeps its
  // case: 0aF becomes 0x0aF. The Binary type of track 3 does not show in an ISO stripe.
  job.setMagElement({.tracks = {{{.density = 210, .bitsPerChar = 7},
                                 {.density = 75, .bitsPerChar = 5},
                                 {MagDataFormat::Hex, 200, 8, MagDataCharParity::Even,
                                  MagDataFormat::Hex, "0x01", "0x02", MagEncodingType::Binary}}},
                     .trackData = {"A&B <\"C\">", "", "0aF"}});

  // The card is not deleted and reprint is enabled, which gives "no". With both false, as by
  // default, the word is no_reprint_suppress.
  EXPECT_EQ(build({FeederSource::ATMSlot, 14, 3, DataSource::NoData, 40, false,
                   DestinationType::LaminatorBoth, true, PrintOptimizationMode::Quality}),
            literal(R"(
<tqw_job number="uuid-1">
  <card source="0" type="14" copies="3" read="none" thickness="40" destination="lam_both" delete="no" quality="high">
    <side name="front" orientation="landscape" rotation="0" sharpness="normal">
      <print type="color" preheat="12" fill="0x00ff00">
        <graphic type="bmp" source="job" opacity="100">1</graphic>
        <graphic type="redplane" source="job" opacity="50" x="-2" y="5">2</graphic>
      </print>
      <print type="overlay" fill="1"/>
      <smart program_contact="yes"/>
      <smart contactless="uhf" program_contactless="yes"/>
    </side>
    <side name="back" orientation="portrait" rotation="180" sharpness="low" k_mode="text">
      <print type="monok" preheat="-1" fill="1" placement="49162" obscure="yes" conv_type="halftone">
        <graphic type="monoplane" source="job" opacity="0">3</graphic>
      </print>
      <smart contactless="mifare" program_contactless="no"/>
      <magdata format="iso" coercivity="high" verify="yes">
        <track number="1" data_encoding="ascii" density="210" bits="7" parity="odd" sentinel_format="ascii" sentinel_start="%" sentinel_end="?">A&amp;B &lt;"C"&gt;</track>
        <track number="3" data_encoding="hex" density="200" bits="8" parity="even" sentinel_format="hex" sentinel_start="0x01" sentinel_end="0x02">0x0aF</track>
      </magdata>
    </side>
  </card>
</tqw_job>
)"));

  // The build has used up the settings, so this one gives nothing and takes no number: the next
  // document is uuid-2. It has no sides, as those were used up too.
  EXPECT_EQ(job.BuildJobControl(), "");
  EXPECT_EQ(build(), literal(R"(
<tqw_job number="uuid-2">
  <card source="1" type="2" copies="1" read="none" thickness="30" destination="eject" delete="no_reprint_suppress"/>
</tqw_job>
)"));
}

TEST_F(JobDocument, NamesWhatIsReadAndWhereTheCardGoes) {
  // These are bits, and the stripe outranks the barcode: 8 alone gives barcode, but 12, which is 8
  // + 4, gives mag.
  const std::pair<int, std::string> reads[] = {
      {1, "mag"}, {2, "mag"}, {12, "mag"}, {8, "barcode"}, {16, "none"}};
  for (const auto& [bits, word] : reads) {
    EXPECT_THAT(build({.dataSource = static_cast<DataSource>(bits)}),
                HasSubstr("read=\"" + word + '"'));
  }

  // Runs from -1 to 9. The values at both ends, -1 and 9, have no word of their own and fall back
  // to eject.
  int destination = -1;
  for (const std::string word : {"eject", "eject", "reject", "hold", "feeder", "lam_top",
                                 "lam_bottom", "lam_both", "lam_none", "lam_any", "eject"}) {
    EXPECT_THAT(build({.destination = static_cast<DestinationType>(destination++)}),
                HasSubstr("destination=\"" + word + '"'));
  }

  EXPECT_THAT(build({.deleteAfter = true, .enableOCPReprint = true}), HasSubstr(R"(delete="yes")"));
}

TEST_F(JobDocument, GivesEachPanelOnlyTheAttributesOfItsType) {
  const char* const panels[] = {
      R"(<print type="color" preheat="1"/>)",
      R"(<print type="monouv" overprint="yes"/>)",
      R"(<print type="monok" preheat="2" obscure="yes" conv_type="text"/>)",
      R"(<print type="overlay"/>)",
      R"(<print type="grayuv" overprint="yes"/>)",
      R"(<print type="graydye" obscure="yes" conv_type="text"/>)",
      R"(<print type="monok_nopanels"/>)",
      R"(<print type="inhibit"/>)",
      R"(<print type="helper"/>)",
      R"(<print type="monox"/>)",
      R"(<print type="monog" overprint="yes"/>)",
      R"(<print type="grayg" overprint="yes"/>)",
      R"(<print type="color" preheat="1"/>)",
  };
  // The position in the list is the type's number, and 12, the last, is written like color, 0.
  // Each type gets the same full set of values, so an attribute that is absent was withheld
  // because of the type.
  int type = 0;
  for (const char* panel : panels) {
    EXPECT_THAT(buildPanel({static_cast<PrintType>(type++), kNoFill, 0, true, true, "text", 1, 2}),
                HasSubstr(panel));
  }
}

// Color writes six hex digits: -2 is 0xFFFFFFFE in 32 bits, which leaves 0xfffffe. MonoK writes 1
// if the low bits are set; 0x1000000 leaves 0 there, and so no fill at all.
TEST_F(JobDocument, FillsWithTheLow24Bits) {
  const std::pair<PrintElement, const char*> cases[] = {
      {{PrintType::Color, 0}, R"(<print type="color" fill="0x000000"/>)"},
      {{PrintType::Color, -2}, R"(<print type="color" fill="0xfffffe"/>)"},
      {{PrintType::MonoK, 0xFFFFFF}, R"(<print type="monok" fill="1"/>)"},
      {{PrintType::MonoK, 0x1000000}, R"(<print type="monok"/>)"},
  };
  for (const auto& [print, panel] : cases) EXPECT_THAT(buildPanel(print), HasSubstr(panel));
}

TEST_F(JobDocument, NamesEachImagePlane) {
  int type = 0;
  for (const std::string word :
       {"bmp", "bmp", "redplane", "greenplane", "blueplane", "grayplane", "monoplane"}) {
    EXPECT_THAT(buildPanel({}, {.graphicType = static_cast<GraphicType>(type++)}),
                HasSubstr("<graphic type=\"" + word + '"'));
  }
}

TEST_F(JobDocument, HasAWordForValuesOutsideTheEnumerations) {
  // Orientation and rotation fall back to the words they have by default, but sharpness falls back
  // to off, not normal.
  job.setSideSettings(Side::Back,
                      {kUnlisted<Orientation>, kUnlisted<Rotation>, kUnlisted<SharpnessLevel>});
  // An unlisted side counts as the back, here and for the stripe below.
  job.setSmartCardType(kUnlisted<Side>, SmartCardType::FeliCa, true);
  job.setSmartCardType(Side::Back, kUnlisted<SmartCardType>, true);
  MagElement mag{kUnlisted<Side>, kUnlisted<MagEncodingType>, kUnlisted<MagCoercivity>, false};
  // Parity falls back to even, though a default track has odd. The unlisted sentinel format gives
  // no attribute, because no earlier stripe has left one behind. The start sentinel depends on the
  // track: track 1 has another.
  mag.tracks[1] = {kUnlisted<MagDataFormat>, -2147483647, 0, kUnlisted<MagDataCharParity>,
                   kUnlisted<MagDataFormat>};
  mag.trackData[1] = "12";
  job.setMagElement(mag);

  EXPECT_EQ(build({.feederSource = kUnlisted<FeederSource>,
                   .printOptimizationMode = kUnlisted<PrintOptimizationMode>}),
            literal(R"(
<tqw_job number="uuid-1">
  <card source="99" type="0" copies="1" read="none" thickness="0" destination="eject" delete="no_reprint_suppress">
    <side name="back" orientation="landscape" rotation="0" sharpness="off">
      <smart contactless="felica" program_contactless="yes"/>
      <magdata format="iso" coercivity="high" verify="no">
        <track number="2" data_encoding="ascii" density="-2147483647" bits="0" parity="even" sentinel_start=";" sentinel_end="?">12</track>
      </magdata>
    </side>
  </card>
</tqw_job>
)"));
}

TEST_F(JobDocument, LeavesOutASideWithoutSettings) {
  job.setSideSettings(Side::Front, {});
  job.addPrintElement(Side::Back, {});
  job.setSmartCardType(Side::Back, SmartCardType::Other, true);
  job.setMagElement({.trackData = {"A"}});
  EXPECT_THAT(build(), testing::EndsWith("sharpness=\"normal\"/>\n\t</card>\n</tqw_job>\n"));
}

// The mark drops orientation, rotation and sharpness although both sides have settings. A call
// marks the chip's side, and the last flag of the MagElement marks the stripe's.
TEST_F(JobDocument, GivesASideThatIsOnlyEncodedNoImageSettings) {
  job.setSideSettings(Side::Front, {});
  job.setSmartCardType(Side::Front, SmartCardType::Other, false);
  job.setSmartCardOnlySide(Side::Front);
  MagElement mag{Side::Back, MagEncodingType::JIS, MagCoercivity::LowCo, true, true};
  // A JIS track is written with its number alone, so Hex adds neither attributes nor the 0x
  // prefix.
  mag.tracks[0].dataFormat = MagDataFormat::Hex;
  mag.trackData[0] = "4142";

  EXPECT_EQ(buildStripe(mag), literal(R"(
<tqw_job number="uuid-1">
  <card source="1" type="2" copies="1" read="none" thickness="30" destination="eject" delete="no_reprint_suppress">
    <side name="front">
      <smart contactless="other" program_contactless="no"/>
    </side>
    <side name="back">
      <magdata format="jis" coercivity="low" verify="yes">
        <track number="1">4142</track>
      </magdata>
    </side>
  </card>
</tqw_job>
)"));
}

// The first build writes no side, as the front has no settings, yet it clears the mark. If the
// mark stayed, the second document would lack all three image settings.
TEST_F(JobDocument, DoesNotCarryASmartCardOnlyMarkIntoTheNextJob) {
  job.setSmartCardOnlySide(Side::Front);
  EXPECT_TRUE(job.isSmartCardOnlySide(Side::Front));
  EXPECT_FALSE(job.isSmartCardOnlySide(Side::Back));
  build();

  job.setSmartCardType(Side::Front, SmartCardType::Contact, true);
  job.setSideSettings(Side::Front, {.sharpness = SharpnessLevel::High});
  EXPECT_THAT(build(), HasSubstr(R"(orientation="landscape" rotation="0" sharpness="high")"));
}

TEST_F(JobDocument, EscapesTrackDataOnceInEveryFormat) {
  int format = 0;
  for (const std::string word : {"iso", "aamva", "jis", "custom", "binary"}) {
    const std::string document =
        buildStripe({.format = static_cast<MagEncodingType>(format++), .trackData = {"A&B"}});
    EXPECT_THAT(document, HasSubstr("<magdata format=\"" + word + '"'));
    EXPECT_THAT(document, HasSubstr(">A&amp;B</track>"));
  }
}

TEST_F(JobDocument, KeepsATracksTypeAndSentinelFormatFromTheLastStripe) {
  MagElement mag{.format = MagEncodingType::Custom, .trackData = {"A"}};
  EXPECT_THAT(buildStripe(mag), HasSubstr(R"(number="1" data_encoding)"));

  mag.tracks[0] = {.sentinelFormat = MagDataFormat::Hex, .encodingType = MagEncodingType::AAMVA};
  buildStripe(mag);
  // The job keeps both values per track across builds. This track's encodingType is back at its
  // default, which leaves AAMVA in place, and its unlisted sentinel format leaves Hex in place.
  mag.tracks[0] = {.sentinelFormat = kUnlisted<MagDataFormat>};
  const std::string document = buildStripe(mag);
  EXPECT_THAT(document, HasSubstr(R"(number="1" type="aamva")"));
  EXPECT_THAT(document, HasSubstr(R"(sentinel_format="hex")"));

  // Unlike the default, an unlisted type removes the one that was kept.
  mag.tracks[0].encodingType = kUnlisted<MagEncodingType>;
  EXPECT_THAT(buildStripe(mag), HasSubstr(R"(number="1" data_encoding)"));
}

TEST_F(JobDocument, KeepsOnlyTheSmartCardRecordsOfADiscardedJob) {
  job.setContactEncoderAvailable(true);
  job.setSmartCardType(Side::Back, SmartCardType::UHF, true);
  job.setSideSettings(Side::Back, {.kMode = "stale"});
  job.addPrintElement(Side::Back, {});
  job.setMagElement({});
  job.discardJobElements();

  ASSERT_EQ(job.getSmartCardCount(Side::Back), 1u);
  EXPECT_EQ(job.getSmartCardConfig(Side::Back, 0).value().type, SmartCardType::UHF);
  EXPECT_FALSE(job.getSmartCardConfig(Side::Back, 1));
  EXPECT_FALSE(job.getSmartCardConfig(Side::Front, 0));
  // Because the first settings win, stale ones that survived the discard would show their k_mode
  // here. The exact match also rules out a leftover panel or stripe.
  job.setSideSettings(Side::Back, {});
  EXPECT_THAT(build(), HasSubstr("sharpness=\"normal\">\n"
                                 "\t\t\t<smart contactless=\"uhf\" program_contactless=\"yes\"/>\n"
                                 "\t\t</side>"));

  // The build clears the chip records that the discard kept, but not the encoder flag.
  EXPECT_EQ(job.getSmartCardCount(Side::Back), 0u);
  EXPECT_TRUE(job.isContactEncoderAvailable());
}

// Needs no job object and writes no job number. Tables count from 1, so -1 gives an empty root.
TEST_F(JobDocument, ListsCalibrationTables) {
  EXPECT_EQ(XMLJobControl::BuildCalibrationTableJob(-1), literal("\n<tqw_job/>\n"));
  EXPECT_EQ(XMLJobControl::BuildCalibrationTableJob(2), literal(R"(
<tqw_job>
  <calibration_table>1</calibration_table>
  <calibration_table>2</calibration_table>
</tqw_job>
)"));
}

}  // namespace
}  // namespace tavrin
