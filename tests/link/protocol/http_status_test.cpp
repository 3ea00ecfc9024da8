/*
 * Checks how a status request is written as HTTP and how the head of the reply becomes the same
 * header structure that the raw protocol uses. Requests are compared as whole strings, since the
 * printer object sends them as they are. Parsed heads go through verifyResponseData, so both
 * transports share one set of checks. A head that can't be used gives an empty result instead of
 * an error id.
 */
#include "link/protocol/http_status.h"

#include <gtest/gtest.h>

#include <map>

namespace tavrin {
namespace {

TEST(HttpStatus, NineStatusTypesHaveAResource) {
  std::map<int, std::string> startLines;
  // Goes past the last known type, so a type that gained a resource by mistake would add an entry
  // to the map.
  for (std::uint8_t type = 0; type <= 20; ++type) {
    if (!isXmlStatusRequest(StatusType{type}, 1)) continue;
    const std::string request = buildEnetRequest(StatusType{type}, 1, "host", "");
    startLines[type] = request.substr(0, request.find(" HTTP"));
  }
  EXPECT_EQ(startLines, (std::map<int, std::string>{{0, "GET /TqxHeader.xml"},
                                                    {2, "POST /JobStatus.xml"},
                                                    {3, "GET /JobList.xml"},
                                                    {4, "GET /FreeRam.xml"},
                                                    {5, "GET /FreeFlash.xml"},
                                                    {6, "GET /Media.xml"},
                                                    {7, "GET /Sensors.xml"},
                                                    {8, "GET /CardCount.xml"},
                                                    {10, "GET /Status.xml"}}));
  // A job's status needs an action id, so 0 rules out the HTTP form.
  EXPECT_FALSE(isXmlStatusRequest(StatusType::Job, 0));
}

TEST(HttpStatus, AJobsStatusIsPostedWithItsActionId) {
  // The content length covers the body alone: nine characters of "ActionId=" and two digits make
  // 11.
  EXPECT_EQ(buildEnetRequest(StatusType::Job, 17, "10.0.0.5", ""),
            "POST /JobStatus.xml HTTP/1.1\r\nHost: 10.0.0.5\r\nContent-Length: 11\r\n\r\n"
            "ActionId=17");
}

TEST(HttpStatus, AUriFromTheNetworkCannotAddLinesToTheRequest) {
  // The blank, the line break and 0x7F are encoded, while the %41 that is already there isn't
  // encoded twice. The resource name follows directly, with no slash put in between.
  EXPECT_EQ(buildEnetRequest(StatusType::Header, 0, "fd00::5", "/a b\r\nX:%41\x7F"),
            "GET /a%20b%0D%0AX:%41%7FTqxHeader.xml HTTP/1.1\r\nHost: fd00::5\r\n\r\n");
  // Hex digits count in either case. A percent sign followed by anything but two hex digits stays
  // as it is, as with %-1 and the %4 at the end.
  EXPECT_EQ(decodeUri("/a%20b%0d%-1%4"), "/a b\r%-1%4");
}

TEST(HttpStatus, TheHeadFillsTheHeaderInAnyLetterCase) {
  // The flag value 144 is 0x90, the same bits as in the raw header. Blanks before a number and
  // text after it are skipped, and the token lies above the signed 32-bit range.
  const auto header = parseEnetResponseHeaders(
      "HTTP/1.1 200 OK\r\nTqxCmd: 168\r\nTQXSUBCMD: 10\r\ntqxflagbits: 144\r\n"
      "TqxErrorCode:   3002 busy\r\nTqxPrinterError: 4660\r\nTqxHostToken: 4294967294\r\n"
      "Content-Length: 70000\r\n\r\n");
  ASSERT_TRUE(header);
  Error error;
  EXPECT_EQ(verifyResponseData({CommandCode::GetStatus, 10}, *header, error),
            (TQXResponse{.dataLength = 70000,
                         .errorCode = 3002,
                         .alarmCode = 4660,
                         .reservationToken = 0xFFFFFFFE,
                         .passKeyEnabled = true,
                         .authEnabled = true}));

  // A key without a number doesn't take the next line's.
  EXPECT_EQ(parseEnetResponseHeaders("HTTP/1.0 200\r\nTqxErrorCode: \r\n5\r\n\r\n")->errorCode, 0);
}

// Besides the refused status codes, this covers a head without its closing blank line, a first
// line that isn't HTTP, a status that only comes on the second line, and no bytes at all.
TEST(HttpStatus, OnlyAWholeHeadWithAGoodStatusLineCounts) {
  for (const char* head : {"HTTP/1.1 404 Not Found\r\nTqxHostToken: 0\r\n\r\n",
                           "HTTP/1.1 500 Broken\r\n\r\n", "HTTP/1.1 200 OK\r\nTqxCmd: 168\r\n",
                           "ok 200\r\n\r\n", "HTTP/1.1\r\n 200 OK\r\n\r\n", ""}) {
    EXPECT_FALSE(parseEnetResponseHeaders(head)) << head;
  }
}

}  // namespace
}  // namespace tavrin
