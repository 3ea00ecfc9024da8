/*
 * Checks the SNMP codec in both directions against literal BER bytes, without a network. Encoding
 * is compared with a whole expected datagram. Decoding starts from kResponse, which is also cut
 * short and altered to show what must be refused, or from a response that ber::response builds
 * around one encoded value.
 */
#include "link/enet/snmp_message.h"

#include <gmock/gmock.h>

#include <array>

#include "core/text.h"
#include "link/enet/ber.h"

namespace tavrin {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;

// The s suffix keeps the zero bytes, at which a plain literal would end. Each length counts what
// follows it: 0x2f is 47 of the 49 bytes. The pair 95 0b is 21 * 128 + 11 = 2699, and 23 8c is
// 9100.
const std::string kResponse =
    "\x30\x2f\x02\x01\x00\x04\x06public"
    "\xa2\x22\x02\x02\x12\x34\x02\x01\x02\x02\x01\x01"
    "\x30\x16"
    "\x30\x0a\x06\x04\x2b\x06\x95\x0b\x04\x02hi"
    "\x30\x08\x06\x02\x2b\x07\x02\x02\x23\x8c"s;

TEST(SnmpMessage, EncodesAGet) {
  // The id 0x80 needs a leading zero byte, or its top bit would make it negative. The second OID
  // ends in the largest 32-bit arc, which takes five groups of seven bits.
  const std::array oids = {"1.3.6.1.4.1.2699.1.2.1.1.2.0"s, "1.3.4294967295"s};
  const auto datagram = encodeSnmpGet(0x80, oids);
  ASSERT_TRUE(datagram);
  EXPECT_EQ(asText(*datagram),
            "\x30\x38\x02\x01\x00\x04\x06public"
            "\xa0\x2b\x02\x02\x00\x80\x02\x01\x00\x02\x01\x00"
            "\x30\x1f"
            "\x30\x11\x06\x0d\x2b\x06\x01\x04\x01\x95\x0b\x01\x02\x01\x01\x02\x00\x05\x00"
            "\x30\x0a\x06\x06\x2b\x8f\xff\xff\xff\x7f\x05\x00"s);
}

TEST(SnmpMessage, RefusesWhatIsNotAnOid) {
  for (const char* text : {"", "1", "1.3.", "1..3", "1.3.x", "1.3.-1", "1.3.4294967296", "7.1"})
    EXPECT_FALSE(encodeSnmpGet(1, std::array{std::string(text)})) << text;
}

TEST(SnmpMessage, DecodesAResponse) {
  const auto response = decodeSnmpResponse(asBytes(kResponse));
  ASSERT_TRUE(response);
  EXPECT_EQ(response->requestId, 0x1234U);
  EXPECT_EQ(response->errorStatus, 2U);
  EXPECT_THAT(response->bindings,
              ElementsAre(SnmpBinding{"1.3.6.2699", "hi"}, SnmpBinding{"1.3.7", "9100"}));
}

TEST(SnmpMessage, GivesValuesAsText) {
  // Text stops at a zero byte, so "up\0x" gives "up". The length 82 01 2c is the long form: two
  // bytes follow, 0x012c = 300.
  const std::pair<std::string, std::string> cases[] = {
      {"\x02\x01\xfe"s, "-2"},
      {"\x02\x03\x00\x9c\x40"s, "40000"},
      {"\x02\x08\x80\x00\x00\x00\x00\x00\x00\x00"s, "-9223372036854775808"},
      {"\x42\x05\x00\xff\xff\xff\xff"s, "4294967295"},
      {"\x04\x00"s, ""},
      {"\x04\x04up\x00x"s, "up"},
      {"\x04\x82\x01\x2c"s + std::string(300, 'x'), std::string(300, 'x')},
      {"\x06\x02\x2b\x06"s, "1.3.6"},
      {"\x40\x04\xc0\x00\x02\x01"s, "192.0.2.1"},
      {"\x05\x00"s, ""},
  };
  for (const auto& [encoded, text] : cases) {
    const auto response = decodeSnmpResponse(asBytes(ber::response(1, {{"1.3.6", encoded}})));
    ASSERT_TRUE(response) << text;
    EXPECT_THAT(response->bindings, ElementsAre(SnmpBinding{"1.3.6", text}));
  }
}

TEST(SnmpMessage, RefusesADamagedResponse) {
  for (std::size_t size = 0; size < kResponse.size(); ++size)
    EXPECT_FALSE(decodeSnmpResponse(asBytes(kResponse).first(size))) << size;

  // Offset 36 is the length of "hi". With 0x84 there, the next four bytes become the length,
  // 0x68693008, about 1.75 billion.
  const std::pair<std::size_t, char> changes[] = {
      {4, '\x03'},   // another version
      {13, '\xa0'},  // a request
      {36, '\x7f'},  // a value that runs past its binding
      {36, '\x84'},  // and one that claims gigabytes
  };
  for (const auto& [offset, byte] : changes) {
    std::string damaged = kResponse;
    damaged[offset] = byte;
    EXPECT_FALSE(decodeSnmpResponse(asBytes(damaged))) << offset;
  }
}

}  // namespace
}  // namespace tavrin
