/*
 * Checks the two binary layouts of the protocol byte by byte: the 32-byte response header and the
 * blocks of job data. The response tests start from one good header, change single bytes, and pass
 * the decoded result to verifyResponseData, which fills the response and sets the error. The job
 * data tests compare whole built blocks with literal bytes. Numbers are stored low byte first
 * throughout.
 */
#include "link/protocol/headers.h"

#include <gtest/gtest.h>

#include "core/text.h"
#include "link/protocol/job_data.h"

namespace tavrin {
namespace {

using namespace std::string_view_literals;

constexpr CommandId kJobStatus{CommandCode::GetStatus, 2};

// Bytes 4 to 7 echo the command, 12 holds flags, 13 and 14 the error code, 15 the status byte, 16
// to 19 the token, 20 more flags, 22 and 23 the alarm code, 24 to 27 the action id and 28 to 31
// the data length. The 0xEE bytes must show up nowhere in the response.
std::array<std::uint8_t, kRespHdrSize> goodHeader() {
  return {'T',  'Q',  'X',  '1',  168,  2,    0,    0,    0xEE, 0xEE, 0xEE,
          0xEE, 0x90, 0,    0,    0x5A, 0x01, 0x02, 0x03, 0x84, 0xFA, 0xEE,
          0x34, 0x12, 0x11, 0x00, 0x00, 0x80, 0x00, 0x10, 0x00, 0x00};
}

TEST(ResponseHeader, FillsEveryFieldAndAnAlarmIsNoFailure) {
  Error error;
  EXPECT_EQ(verifyResponseData(kJobStatus, TQXRespHdr::decode(goodHeader()), error),
            (TQXResponse{.dataLength = 4096,
                         .statusByte = 0x5A,
                         .alarmCode = 4660,
                         .actionId = 0x80000011,
                         .reservationToken = 0x84030201,
                         .passKeyEnabled = true,
                         .authEnabled = true,
                         .moreFlagBit1 = true}));
  EXPECT_TRUE(error.isOk());

  // 0x90 and 0x6F share no bits, so the two headers together prove that each flag comes from its
  // own bit. In byte 20 only the lowest three bits are reported.
  auto inverted = goodHeader();
  inverted[12] = 0x6F;
  inverted[20] = 0x05;
  const TQXResponse other = verifyResponseData(kJobStatus, TQXRespHdr::decode(inverted), error);
  EXPECT_TRUE(other.flagBit0 && other.flagBit1 && other.flagBit2 && other.flagBit3 &&
              other.errorConditionFlag && other.encryptionEnabled && other.moreFlagBit0 &&
              other.moreFlagBit2);
}

// Spoiling bytes 13 and 14 with 7 gives the printer's code 0x0707, which wins over a bad signature
// and a bad echo. The response is filled even on failure, as the alarm code shows.
TEST(ResponseHeader, ThePrintersCodeGoesBeforeTheSignatureAndThatBeforeTheEcho) {
  const struct {
    std::vector<std::size_t> spoiled;
    std::int32_t id;
  } cases[] = {{{3}, 65005}, {{4}, 65006},    {{5}, 65006},
               {{7}, 65006}, {{0, 4}, 65005}, {{0, 4, 13, 14}, 0x0707}};
  for (const auto& [spoiled, id] : cases) {
    auto bytes = goodHeader();
    for (const std::size_t offset : spoiled) bytes[offset] = 7;
    Error error;
    const TQXResponse response = verifyResponseData(kJobStatus, TQXRespHdr::decode(bytes), error);
    EXPECT_EQ(error.getID(), id);
    EXPECT_EQ(error.getSeverity(), Severity::Fatal);
    EXPECT_EQ(response.alarmCode, 4660U);
  }
}

TEST(JobData, EachKindHasItsFourCharacters) {
  // The encryption type 1, the ref 0x0102 and the size 2 become 1 0, 2 1 and 2 0 0 0.
  const auto layer = [](int type) {
    return JobData::graphics(0x0102, EncryptionType::AES, GraphicType{type}, asBytes("xy"));
  };
  // The sv suffix keeps the zero bytes inside the literals, where a plain C string would end. Type
  // 1 has four zero bytes in place of letters.
  const std::pair<JobData, std::string_view> cases[] = {
      {layer(0), "PLK1BTMP\1\0\2\1\2\0\0\0xy"sv}, {layer(1), "PLK1\0\0\0\0\1\0\2\1\2\0\0\0xy"sv},
      {layer(2), "PLK1REDP\1\0\2\1\2\0\0\0xy"sv}, {layer(3), "PLK1GRNP\1\0\2\1\2\0\0\0xy"sv},
      {layer(4), "PLK1BLUP\1\0\2\1\2\0\0\0xy"sv}, {layer(5), "PLK1GRYP\1\0\2\1\2\0\0\0xy"sv},
      {layer(6), "PLK1MONP\1\0\2\1\2\0\0\0xy"sv}, {JobData::endJob(), "PLK1ENJB\0\0\0\0\0\0\0\0"sv},
  };
  for (const auto& [data, bytes] : cases) EXPECT_EQ(asText(data.build()), bytes);
}

}  // namespace
}  // namespace tavrin
