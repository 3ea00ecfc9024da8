#include <array>

#include "core/var_utils.h"
#include "operations/hex_literal.h"
#include "operations/scripted_printer.h"

namespace tavrin {
namespace {

using JobChecks = HelpersTest;
using DeviceFile = HelpersTest;

TEST_F(JobChecks, ARibbonPrintsTheTypesThatItHasPanelsFor) {
  // A digit for each print type from 0 to 12.
  const std::pair<const char*, std::string_view> cases[] = {
      {"YMCKO", "1011011000001"},   {"YMCUvK", "1110111000001"}, {"YMCKI", "1010011100001"},
      {"YMCKH", "1010011010001"},   {"YMCGK", "1010011000111"},  {"KdO", "0001010000001"},
      {"KrO", "0011011000001"},     {"WrKr", "0010011001001"},   {"Scratch-Off", "0010011000001"},
      {"Overlay", "0001010000001"},
  };
  for (const auto& [ribbon, expected] : cases) {
    config.ribbon.description = ribbon;
    std::string accepted;
    for (int type = 0; type <= 12; ++type) {
      helpers.validatePrintType(PrintType{type}, error);
      accepted += takeError() == 0 ? '1' : '0';
    }
    EXPECT_EQ(accepted, expected) << ribbon;
  }

  config.ribbon.description = "KdO";
  helpers.validatePrintType(PrintType::WhiteResin, error);
  EXPECT_EQ(error.getDescription(),
            "Selected printType 'MonoX' is not valid with installed 'KdO' ribbon.\n");
  EXPECT_EQ(takeError(), 65025);
  config.isPrintFarm = true;
  helpers.validatePrintType(PrintType::Color, error);
  EXPECT_EQ(takeError(), 0);
}

TEST_F(JobChecks, AnEncodingSetsItsTrackValuesOnlyIfTheEncoderWritesIt) {
  capabilities.magEncoder = "iso";
  helpers.validateMagEncoderType(MagEncodingType::JIS, error);
  EXPECT_EQ(error.getDescription(), "Invalid magnetic encoding type: JIS.");
  EXPECT_EQ(takeError(), 65008);
  EXPECT_EQ(job.magTracks[0].bitsPerChar, 7);
  helpers.validateMagEncoderType(MagEncodingType::AAMVA, error);
  EXPECT_EQ(job.magTracks[2].startSentinel, "%");

  capabilities.magEncoder = "jis";
  helpers.validateMagEncoderType(MagEncodingType::JIS, error);
  helpers.validateMagEncoderType(MagEncodingType::Binary, error);
  EXPECT_EQ(takeError(), 0);
  EXPECT_EQ(job.magTracks[0].endSentinel, "0xFF");
  helpers.validateMagEncoderType(MagEncodingType::ISO, error);
  EXPECT_EQ(error.getDescription(), "Invalid magnetic encoding type: ISO.");
}

TEST_F(JobChecks, TheLastCardIsFoundBehindOneWithoutAName) {
  script.on(kGetCapabilities, ScriptedPrinter::Reply{R"(<media><cards>
    <card><information><type>2</type></information></card>
    <card><information><type>40</type><description>PVC</description></information></card>
    </cards></media>)"});
  helpers.setCardType(40, error);
  EXPECT_EQ(std::exchange(job.cardType, 0), 40);
  helpers.setCardType("PVC", error);
  EXPECT_EQ(job.cardType, 40);
  EXPECT_EQ(takeError(), 0);

  helpers.setCardType("pvc", error);
  EXPECT_EQ(takeError(), 65008);
  config.isBorvan = true;
  helpers.setCardType(7, error);
  EXPECT_EQ(takeError(), 0);
}

TEST_F(JobChecks, TheLaminatesChooseTheDestinationAndRuleOutAnOverlay) {
  EXPECT_THROW(helpers.setDefaultCardDestination(), Error);
  capabilities.capabilitiesValid = capabilities.hasLaminator = config.laminateDataValid = true;

  using enum DestinationType;
  const std::tuple<int, int, DestinationType> cases[] = {
      {0, 0, LaminatorNone}, {1, 0, LaminatorTop}, {0, 1, LaminatorBottom}, {1, 1, LaminatorBoth}};
  for (const auto& [top, bottom, destination] : cases) {
    config.topLaminateMedia.type = top;
    config.bottomLaminateMedia.type = bottom;
    helpers.setDefaultCardDestination();
    EXPECT_EQ(job.destination, destination);
    EXPECT_EQ(helpers.isOverlayCompatibleWithLamination(), destination != LaminatorBoth);
  }

  job.destination = Hold;
  job.SetDestinationSet(true);
  helpers.setDefaultCardDestination();
  EXPECT_EQ(job.destination, Hold);
}

// A WPA key is a pass phrase of 8 to 63 characters, or the 32 bytes of a pre-shared key.
TEST(Wireless, EachSecurityTypeHasItsCiphersAndItsKeyLength) {
  std::string ciphers;
  // Runs of the lengths that each takes: security, first, last.
  using Runs = std::vector<std::array<int, 3>>;
  Runs texts;
  Runs bytes;
  const auto add = [](Runs& runs, int security, int length) {
    if (!runs.empty() && runs.back()[0] == security && runs.back()[2] == length - 1) {
      runs.back()[2] = length;
    } else {
      runs.push_back({security, length, length});
    }
  };
  for (int security = -1; security <= 5; ++security) {
    const WirelessSecurityType type{security};
    for (int crypto = 0; crypto < 4; ++crypto) {
      ciphers += Helpers::validateWirelessCrypto(type, WirelessCryptoType{crypto}) ? '1' : '0';
    }
    ciphers += ' ';
    for (int length = 0; length <= 64; ++length) {
      const _variant_t text(std::wstring(length, L'k').c_str());
      _variant_t array;
      VarUtils::ByteVectortoArray(std::vector<std::uint8_t>(length), &array);
      if (Helpers::validateWirelessKeyLength(text, type)) add(texts, security, length);
      if (Helpers::validateWirelessKeyLength(array, type)) add(bytes, security, length);
    }
  }
  EXPECT_EQ(ciphers, "0000 1000 0100 0100 0011 0011 0000 ");
  EXPECT_EQ(texts, (Runs{{1, 5, 5}, {2, 13, 13}, {3, 8, 63}, {4, 8, 63}}));
  EXPECT_EQ(bytes, (Runs{{1, 5, 5}, {2, 13, 13}, {3, 32, 32}, {4, 32, 32}}));
}

TEST(Wireless, ABssidHasSixShortGroups) {
  EXPECT_TRUE(Helpers::validateBssid(L"00:11:22:33:44:55"));
  EXPECT_TRUE(Helpers::validateBssid(L"0:1:2:3:4:5"));
  EXPECT_FALSE(Helpers::validateBssid(L"0:1:2:3:4:"));
  EXPECT_FALSE(Helpers::validateBssid(L"0:1:2:3:4:5:6"));
  EXPECT_FALSE(Helpers::validateBssid(L"00:11:22:33:44:556"));
  EXPECT_FALSE(Helpers::validateBssid(L"00:11:22:33:44\u013A55"));
}

TEST(Wireless, TheWpaKeyIsThatOfIeee80211i) {
  Error error;
  EXPECT_EQ(Helpers::calcWirelessKey("password", "IEEE", error).view(),
            "F42C6FC52DF0EBEF9EBB4B90B38A5F902E83FE1B135A70E23AED762E9710A12E");
}

TEST(Conversions, VersionsCompareByTheTwoDigitsAfterEachDot) {
  const std::tuple<const char*, const char*, int> cases[] = {
      {"V6.01.04.18", ".01.04.12", 1}, {"V9.01.04.12.7", ".01.04.12", 0}, {"V1.02", ".01.04.12", 1},
      {"no dot", ".00.00.01", -1},     {".1.9.129", ".01.09.12", 0},
  };
  for (const auto& [a, b, order] : cases) EXPECT_EQ(Helpers::compareVersions(a, b), order) << a;
}

TEST(Conversions, ThePanelOffsetIsAddedToTheDirectionAndTheCount) {
  EXPECT_EQ(Helpers::packPanelParams(PanelDirection::ReversePanel, PanelCount::TwoPanels, 5),
            0xC005);
  EXPECT_EQ(Helpers::packPanelParams(PanelDirection::AdvancePanel, PanelCount::OnePanel, -1),
            0x1FFF);
}

TEST(Conversions, AKeyTextLosesItsHyphensAndMustFit) {
  EXPECT_EQ(Helpers::convertLockKey("0A--1b-2"), keyFromHex("0a1b02"));
  EXPECT_TRUE(Helpers::convertLockKey(std::string(32, 'F') + "-"));
  EXPECT_FALSE(Helpers::convertLockKey(std::string(33, 'F')));
}

TEST_F(DeviceFile, NamesTheOpenPrinterUntilItIsClosed) {
  EXPECT_EQ(Helpers::deviceFileName(R"(\\?\usb#a/b)"), "usb#ab");
  EXPECT_EQ(Helpers::deviceFileName("fe80:::1:9100"), "fe80__1_9100");

  EXPECT_EQ(Helpers::readDeviceFile("usb#scripted"), "Q8A123400567");
  printer.close();
  EXPECT_EQ(Helpers::readDeviceFile("usb#scripted"), "[INVALID]");
  EXPECT_FALSE(helpers.writeDeviceFile("", "name"));
}

}  // namespace
}  // namespace tavrin
