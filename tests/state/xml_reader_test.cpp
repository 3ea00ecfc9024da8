#include "state/xml_reader.h"

#include <stdexcept>

#include "documents/xml_job_control.h"
#include "state/reply_test.h"

namespace tavrin {
namespace {

using namespace XMLParser;
using XmlReader = ReplyTest;

TEST_F(XmlReader, TakesTextAsTheDocumentHoldsIt) {
  const std::pair<std::string, std::string> cases[] = {
      {"<v/>", "before"},
      {"<v></v><V>x</V><w><v>x</v></w>", "before"},
      {"<v>a</v><v>b</v>", "b"},
      {"<v> a </v>", " a "},
      {"<v> </v>", " "},
      {"<v><child/></v>", ""},
      {"<v>&amp;lt;&#65;</v>", "&lt;A"},
      {"<v><![CDATA[<&>]]></v>", "<&>"},
      {"<v>caf\xE9</v>", "caf\xE9"},
      {in("v", std::string(300, 'x')), std::string(259, 'x')},
  };
  for (const auto& [content, expected] : cases) {
    std::string text = "before";
    xml::read(R"(<?xml version="1.0" encoding="ISO-8859-1"?>)" + in("r", content), "/r", error,
              [&](xml::Element root) { root.walk({{"v", xml::value(text)}}); });
    EXPECT_EQ(text, expected) << content;
  }
}

TEST_F(XmlReader, ReadsTheDecimalStartOfANumber) {
  const std::pair<const char*, int> cases[] = {{"12abc", 12}, {"abc", 0},  {" -5", -5},
                                               {"0x10", 0},   {"010", 10}, {"", 0}};
  for (const auto& [text, number] : cases) {
    EXPECT_EQ(xml::readNumber(in("n", text), "/n", error), number) << text;
  }
}

TEST_F(XmlReader, APathLeadsThroughTheFirstElementOfEachName) {
  xml::readNumber("<r><a/><a><n>1</n></a></r>", "/r/a/n", error);
  EXPECT_EQ(error.getSeverity(), Severity::Fatal);
  EXPECT_EQ(error.getDescription(), "");
  EXPECT_EQ(takeError(), 65009);
}

TEST_F(XmlReader, ReportsAnExceptionAsAFailure) {
  xml::read("<r/>", error, [](xml::Element) { throw std::bad_alloc(); });
  EXPECT_EQ(takeError(), 65021);
  xml::read("<r/>", error, [](xml::Element) { throw std::out_of_range("oops"); });
  EXPECT_EQ(takeError(), 65535);
}

TEST_F(XmlReader, KeepsAnEarlierFailure) {
  error.set("Test", 3002);
  EXPECT_EQ(xml::readNumber("<n>1</n>", "/n", error), 1);
  EXPECT_EQ(takeError(), 3002);
}

TEST_F(XmlReader, RefusesAReplyCutAnywhereButTakesPadding) {
  const std::string reply = R"(<printer_id><vendor a="&amp;">P&lt;</vendor><!--c--></printer_id>)";
  for (std::size_t length = 0; length < reply.size(); ++length) {
    parsePrinterId(reply.substr(0, length), config, EepromLock::Optional, error);
    EXPECT_EQ(takeError(), 65010) << length;
    EXPECT_EQ(config.vendor, "");
  }
  parsePrinterId(reply + std::string(5, '\0'), config, EepromLock::Optional, error);
  EXPECT_EQ(config.vendor, "P<");
}

TEST_F(XmlReader, SurvivesDeepNesting) {
  const auto nested = [](std::string_view name) {
    return repeated(fmt::format("<{}>", name), 100'000) +
           repeated(fmt::format("</{}>", name), 100'000);
  };
  EXPECT_THAT(parseWirelessStatus(in("get_wireless_status", nested("in") + in("rate", "5")), error),
              testing::ElementsAre("Rate: 5"));
  EXPECT_EQ(takeError(), 0);
  EXPECT_EQ(buildCustomCardConfiguration(nested("card"), 1, error), "");
  EXPECT_EQ(takeError(), 65010);
  parseCardTypes(in("media/cards/card", in("information/type", "1") + nested("card")), job, error);
  EXPECT_EQ(takeError(), 65010);
}

TEST_F(XmlReader, EachParserFailsInItsOwnWay) {
  CapabilitiesVariables capabilities;
  XMLJobControl builder([] { return ""; });
  struct Case {
    std::function<void(std::string_view, Error&)> parse;
    std::int32_t whenForeign = 65009;
    std::int32_t whenMalformed = 65010;
  };
  const auto with = [](auto parse, auto&& target) {
    return [parse, &target](std::string_view reply, Error& e) { parse(reply, target, e); };
  };
  const PowerSet set = PowerSet::User;
  const MemoryType memory = MemoryType::Flash;
  const DataRequest request{.trackMask = 1};
  const std::uint8_t cardNumber = 1;
  const Case cases[] = {
      {[&](auto reply, Error& e) { parsePrinterId(reply, config, EepromLock::Optional, e); }},
      {[&](auto reply, Error& e) { parseCapabilities(reply, capabilities, builder, e); }},
      {with(parseConfiguration, config)},
      {with(parseMfgConfiguration, config)},
      {with(parseWirelessConfig, config)},
      {with(parseRibbonData, config)},
      {with(parseJobStatus, job)},
      {with(parsePowerAdjustments, set)},
      {with(parseFreeMemory, memory)},
      {with(parseGetData, request)},
      {with(buildCustomCardConfiguration, cardNumber)},
      {parseEncoderOffsets},
      {parseMifareEncoderOffset},
      {parseClock},
      {parseTransferTempOffsets},
      {parseHeadResistance},
      {parseNetworkParams},
      {parseCardCoercivity},
      {parseGeneralStatus},
      {parseSensorStates},
      {parseSensorValues},
      {parseWirelessStatus},
      {parseWirelessRadioStatus},
      {parseLaminatorSensorStates},
      {parseLaminatorSensorValues},
      {parseLaminatorUpTimes},
      {parseTotalCardCount},
      {parseCardsSinceCleaning},
      {parseJobList},
      {parseVolumeList},
      {parseNonce},
      {parsePrinterInterimKey},
      {with(parseCardTypes, job), 0},
      {parseLaminatorInfo, 0},
      {parseRejectedCards, 0},
      {parseLaminatorCardCount, 0},
      {parseDirectoryList, 0},
      {parseFileList, 0},
      {with(parseFilmData, config), 0, 0},
      {with(parseLaminateData, config), 0, 0},
      {parseHostAuthenticationKey, 0, 0},
      {parseDataEncryptionKey, 0, 0},
      {parsePrinterLockKey, 0, 0},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(&each - cases);
    each.parse("<other/>", error);
    EXPECT_EQ(takeError(), each.whenForeign);
    each.parse("<a></b>", error);
    EXPECT_EQ(takeError(), each.whenMalformed);
  }
  EXPECT_FALSE(config.ribbonDataValid || config.filmDataValid || config.laminateDataValid);
}

}  // namespace
}  // namespace tavrin
