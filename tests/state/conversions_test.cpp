/*
 * Checks the conversions between printed and packed serial numbers, from hex text to numbers and
 * bytes, and from barcode codes to names. The functions keep no state between calls, so the cases
 * concentrate on limits and malformed text.
 */
#include <gmock/gmock.h>

#include <array>

#include "state/barcode_type.h"
#include "state/hex.h"
#include "state/serial_number.h"

namespace tavrin {
namespace {

using testing::ElementsAre;

// A packed value holds a prefix code above bit 25, two two-digit numbers of 6 bits each and a
// five-digit number of 13 bits. Q7A123400567 is 1 * 33554432 + (12 * 64 + 34) * 8192 + 567 =
// 40124983.
TEST(SerialNumber, ConvertsBetweenLabelAndPackedValue) {
  const std::pair<const char*, const char*> cases[] = {
      {"Q7A123400567", "40124983"}, {"Q9B010200003", "268976131"}, {"R1C636308191", "436207615"}};
  for (const auto& [label, packed] : cases) {
    EXPECT_EQ(serialNumberToValue(label), packed);
    EXPECT_EQ(decodeSerialNumber(packed), label);
  }
  EXPECT_EQ(decodeSerialNumber("0x2644237"), "Q7A123400567");
}

TEST(SerialNumber, LeavesAloneWhatIsNoPackedValue) {
  // 33554431 is one below the smallest code, 1, and 436207616 is one above the largest packed
  // value in the test before. Such texts come back unchanged.
  for (const char* text : {"", "Q7A123400567", "33554431", "436207616", "-5", "0xFFFFFFFFF"}) {
    EXPECT_EQ(decodeSerialNumber(text), text);
  }
}

TEST(SerialNumber, PacksOddLabels) {
  EXPECT_EQ(serialNumberToValue("XYZ123400567"), "");
  EXPECT_EQ(serialNumberToValue("Q7A"), "33554432");
  // Numbers too large for their bits wrap: 65 becomes 1, 66 becomes 2 and 8193 becomes 1.
  EXPECT_EQ(decodeSerialNumber(serialNumberToValue("Q8C656608193")), "Q8C010200001");
  // Of several prefixes in the text, the last one decides here, while the digits still come from
  // the front.
  EXPECT_EQ(decodeSerialNumber(serialNumberToValue("Q7A010200003 Q9C Q9A")), "Q9A010200003");
}

TEST(SerialNumber, KnowsItsPrefixes) {
  EXPECT_TRUE(containsSerialPrefix("usb K3C01"));
  EXPECT_FALSE(containsSerialPrefix("q7a"));
  EXPECT_EQ(serialPrefixToCode("Q7A"), 1);
  EXPECT_EQ(serialPrefixToCode("K1C"), 10);
  // K3C is recognised as a prefix but has no code of its own, hence 0.
  EXPECT_EQ(serialPrefixToCode("K3C"), 0);
}

// Reading stops at the first character that is no hex digit, and values beyond 32 signed bits stay
// at the maximum instead of turning negative.
TEST(Hex, ReadsTheLeadingNumber) {
  const std::pair<const char*, std::int32_t> cases[] = {
      {"fa1", 4001}, {" -0x10z", -16},         {"0x", 0},
      {"", 0},       {"80000000", 0x7FFFFFFF}, {"123456789A", 0x7FFFFFFF}};
  for (const auto& [text, number] : cases) EXPECT_EQ(hexToInt(text), number) << text;
}

TEST(Hex, FillsNoMoreBytesThanThereAreTextAndRoomFor) {
  std::array<std::uint8_t, 4> bytes = {9, 9, 9, 9};
  hexToBytes("0A1", bytes);
  EXPECT_THAT(bytes, ElementsAre(0x0A, 0x01, 9, 9));
  // The pair zz gives 0 and 7z gives 7. The span has room for three bytes, so 1122 is dropped and
  // the fourth byte keeps its 9.
  hexToBytes("fFzz7z1122", std::span(bytes).first(3));
  EXPECT_THAT(bytes, ElementsAre(0xFF, 0, 0x07, 9));
}

TEST(BarcodeType, NamesTheKnownCodesOnly) {
  EXPECT_EQ(getBarcodeType(1), "Code 39");
  EXPECT_EQ(getBarcodeType(154), "Macro Micro PDF");
  for (const int code : {-1, 0, 13, 155}) EXPECT_EQ(getBarcodeType(code), "unknown");
}

}  // namespace
}  // namespace tavrin
