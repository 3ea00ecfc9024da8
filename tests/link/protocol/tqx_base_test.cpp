// Packets, pauses, connections and reply data, seen through the printer object's commands.
#include "link/printer/scripted_printer.h"

namespace tavrin {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

using Transmission = ScriptedPrinters;

// With at most 4 bytes to a packet, "abcde" goes out as "abcd" and "e", each under its own header.
// The 64000000 in both is the largest reply allowed, 100 bytes.
TEST_F(Transmission, PausesBetweenPacketsAndBeforeEachRead) {
  openUsb();
  linkSettings().commDelay = 7ms;
  linkSettings().maxPacketSize = 4;
  // Packets are numbered from 0, so the reply data comes with the second one. The first is
  // answered with plain success and no data.
  usbStream.answers[1] = {.data = "reply"};

  EXPECT_EQ(usb.keyExchange("abcde", 100, response, error), "reply");

  EXPECT_THAT(usbStream.log,
              ElementsAre("write 16", "write 4", "pause 7", "read 32", "pause 7", "write 16",
                          "write 1", "pause 7", "read 32", "pause 7", "read 5"));
  EXPECT_THAT(usbStream.writes, ElementsAre(wire("TQX1{bc000000 64000000 04000000}"), "abcd",
                                            wire("TQX1{bc000000 64000000 01000000}"), "e"));
}

TEST_F(Transmission, AnySizeGoesOut) {
  openUsb();
  // Size 0 still sends a header, since the command itself has to go out. A packet size of 0 or -1
  // is replaced by 512,000, so 512,001 bytes make two packets.
  const struct {
    std::int32_t maxPacketSize;
    std::size_t size;
    std::vector<std::size_t> writes;
  } cases[] = {{512000, 0, {16}},
               {512000, 512000, {16, 512000}},
               {512000, 1024001, {16, 512000, 16, 512000, 16, 1}},
               {0, 512001, {16, 512000, 16, 1}},
               {-1, 512001, {16, 512000, 16, 1}}};
  for (const auto& [maxPacketSize, size, expected] : cases) {
    usbStream.forget();
    linkSettings().maxPacketSize = maxPacketSize;
    usb.setNVMEMData(asBytes(std::string(size, 'x')), response, error);
    std::vector<std::size_t> sizes(usbStream.writes.size());
    std::ranges::transform(usbStream.writes, sizes.begin(), std::ranges::size);
    EXPECT_EQ(sizes, expected);
    EXPECT_TRUE(error.isOk());
  }
}

// One byte to a packet makes three packets of "abc". The error on packet 1 must keep "c" from
// being sent.
TEST_F(Transmission, APrinterErrorStopsTheRemainingPackets) {
  openUsb();
  linkSettings().maxPacketSize = 1;
  usbStream.answers[1] = {.error = 3002};
  usb.setConfiguration("abc", response, error);
  EXPECT_EQ(error.getID(), 3002);
  EXPECT_EQ(usbStream.writes.back(), "b");
}

TEST_F(Transmission, AShortHeaderIsNoAnswer) {
  openUsb();
  // Bytes that are already waiting keep the stream from making up an answer. The read then gets 4
  // of 32 bytes, and the stream's own 65007 is reported as 65004.
  usbStream.incoming = "TQX1";
  usbStream.shortReadError = 65007;
  usb.clearError(response, error);
  EXPECT_EQ(error.getID(), 65004);
}

// Each case pairs a command with a reply. Data that fits the limit is read even when the printer
// reports an error, and the printer's code normally wins over a failure in reading. For the volume
// list 3009 is the exception: a reply that is too long or cut short then counts for more.
TEST_F(Transmission, ReplyDataIsReadOnlyIfItFitsAndTheRightFailureIsReported) {
  openUsb();
  const auto status = [&] { return usb.getConfiguration(4, response, error); };
  const auto files = [&] { return usb.getVolumeList(0, 4, response, error); };
  // These two commands return no text, so an empty string stands in for it. The first refuses 4097
  // announced bytes, the second even a single one.
  const auto reserve = [&] {
    usb.deviceReservation(0xFFFFFFFF, ReservationType::Pending, response, error);
    return std::string();
  };
  const auto clear = [&] {
    usb.clearError(response, error);
    return std::string();
  };
  const struct {
    std::function<std::string()> command;
    Answer answer;
    // What the stream reports when it runs out of bytes. With 0 it reports nothing, and the
    // printer object has to notice the missing bytes itself, which gives 65007.
    std::int32_t transportError;
    std::int32_t id;
    std::string data;
  } cases[] = {
      {status, {.data = "abcd"}, 0, 0, "abcd"},
      {status, {.data = "abcde"}, 0, 65012, ""},
      {status, {.data = "ab", .announced = 4}, 0, 65007, ""},
      {status, {.data = "ab", .announced = 4}, 65004, 65004, ""},
      {status, {.error = 5001, .data = "abcd"}, 0, 5001, "abcd"},
      {status, {.error = 5001, .data = "ab", .announced = 4}, 65004, 5001, ""},
      {status, {.error = 3009, .data = "abcde"}, 0, 3009, ""},
      {files, {.error = 3009, .data = "abcd"}, 0, 3009, "abcd"},
      {files, {.error = 3009, .data = "abcde"}, 0, 65012, ""},
      {files, {.error = 3009, .data = "ab", .announced = 4}, 0, 65007, ""},
      {files, {.error = 5001, .data = "abcde"}, 0, 5001, ""},
      {files, {.announced = 0xFFFFFFFF}, 0, 65012, ""},
      {reserve, {.announced = 4097}, 0, 65012, ""},
      {clear, {.data = "a"}, 0, 65012, ""},
  };
  for (const auto& expected : cases) {
    SCOPED_TRACE(&expected - cases);
    usbStream.forget();
    // The USB stream stays open between cases, and forget() keeps waiting bytes. Data that the
    // previous case refused to read would otherwise be taken for this case's header.
    usbStream.incoming.clear();
    usbStream.answers[0] = expected.answer;
    usbStream.shortReadError = expected.transportError;
    EXPECT_EQ(expected.command(), expected.data);
    EXPECT_EQ(error.getID(), expected.id);
  }
}

// The first two commands leave the connection open, so the second reuses it, and the media status
// stays on the raw port although HTTP is enabled. clearError closes that connection, pauses 25 ms,
// and opens and closes one of its own.
TEST_F(Transmission, ACommandSharesTheConnectionOrHasItsOwn) {
  openEnet();
  enet.getCapabilities(ReportType::Media, 100, response, error, CloseComm::No);
  enet.getStatus(0, StatusType::Media, 100, response, error, CloseComm::No);
  enet.clearError(response, error);
  EXPECT_THAT(enetStream.log, ElementsAre("open 10.0.0.5:9200", "write 16", "read 32", "write 16",
                                          "read 32", "close", "pause 25", "open 10.0.0.5:9200",
                                          "write 16", "read 32", "close"));
}

TEST_F(Transmission, AConnectionWithAnUnreadReplyIsNotShared) {
  openEnet();
  // An error alone doesn't cost the connection: the two bytes fit the limit of 2 and are read, so
  // nothing is left over.
  enetStream.answers[0] = {.error = 3009, .data = "ab"};
  enet.getVolumeList(0, 2, response, error, CloseComm::No);
  EXPECT_TRUE(enetStream.isOpen());

  // Three bytes exceed the limit and stay unread. They would stand in front of the next reply, so
  // the connection is closed in spite of CloseComm::No.
  enetStream.answers[1] = {.error = 5001, .data = "abc"};
  enet.getVolumeList(2, 2, response, error, CloseComm::No);
  EXPECT_FALSE(enetStream.isOpen());
}

// The request takes the stream's URI as a plain prefix, so "/tqx" gives "/tqxMedia.xml". The 4
// bytes read after the head come from Content-Length.
TEST_F(Transmission, StatusGoesByHttpWhenThatIsEnabled) {
  openEnet();
  enetStream.uri = "/tqx";
  enetStream.incoming =
      "HTTP/1.1 200 OK\r\nTqxCmd: 168\r\nTqxSubCmd: 6\r\nContent-Length: 4\r\n\r\n<a/>";
  EXPECT_EQ(enet.getStatus(0, StatusType::Media, 100, response, error), "<a/>");
  EXPECT_THAT(enetStream.writes,
              ElementsAre("GET /tqxMedia.xml HTTP/1.1\r\nHost: 10.0.0.5\r\n\r\n"));
  EXPECT_THAT(enetStream.log,
              ElementsAre("open 10.0.0.5:80", "write 46", "read head", "read 4", "close"));

  enetStream.forget();
  linkSettings().port80Enabled = false;
  enet.getStatus(0, StatusType::Media, 100, response, error);
  EXPECT_THAT(enetStream.log, ElementsAre("open 10.0.0.5:9200", "write 16", "read 32", "close"));
}

// Without a usable head, or with error code 1001, the command is repeated on the raw port. Once a
// good head has come, another error code, a bad length or a wrong echo is final. The last case has
// no TqxCmd, so its echo can't match.
TEST_F(Transmission, OnlySomeHttpFailuresFallBackToTheRawPort) {
  openEnet();
  const std::string good = "HTTP/1.1 200 OK\r\nTqxCmd: 168\r\nTqxSubCmd: 6\r\n";
  const std::pair<std::string, std::int32_t> cases[] = {
      {"", 0},
      {"HTTP/1.1 404 Not Found\r\nTqxHostToken: 0\r\n\r\n", 0},
      {good + "Server: " + std::string(1024, 'x') + "\r\n\r\n", 0},
      {good + "TqxErrorCode: 1001\r\n\r\n", 0},
      {good + "TqxErrorCode: 3002\r\n\r\n", 3002},
      {good + "Content-Length: 5\r\n\r\nab", 65007},
      {good + "Content-Length: -1\r\n\r\n", 65012},
      {"HTTP/1.1 200 OK\r\n\r\n", 65006},
  };
  for (const auto& [reply, id] : cases) {
    SCOPED_TRACE(reply);
    enetStream.forget();
    enetStream.incoming = reply;
    // Only raw headers count as packets, so the HTTP request doesn't use up number 0 and this
    // answer waits for the fallback.
    enetStream.answers[0] = {.data = "raw"};
    EXPECT_EQ(enet.getStatus(0, StatusType::Media, 100, response, error), id == 0 ? "raw" : "");
    EXPECT_EQ(error.getID(), id);
    EXPECT_EQ(std::ranges::count(enetStream.log, "open 10.0.0.5:9200"), id == 0 ? 1 : 0);
  }
}

TEST_F(Transmission, ARefusedHttpPortEndsTheCommandAndARefusedFallbackIsNoAnswer) {
  openEnet();
  enetStream.refused = {"10.0.0.5:80"};
  enet.getStatus(0, StatusType::Media, 100, response, error);
  EXPECT_EQ(error.getID(), 65003);
  EXPECT_THAT(enetStream.log, ElementsAre("open 10.0.0.5:80"));

  // Here port 80 accepts but sends nothing, so the fallback is tried. Its refusal gives 65004, and
  // not the 65003 of a refused first connection.
  enetStream.refused = {"10.0.0.5:9200"};
  enet.getStatus(0, StatusType::Media, 100, response, error);
  EXPECT_EQ(error.getID(), 65004);
}

TEST_F(Transmission, ANewPrinterObjectResetsTheSettingsButNotAnOpenJobsHttpPort) {
  openEnet();
  linkSettings().commDelay = 7ms;
  // It shares the job variables of the printer that is already open, which is the situation in
  // which the HTTP port has to survive.
  const TVQPrn another(usbStream, configVars, jobVars, services);
  EXPECT_EQ(linkSettings().commDelay.load(), 0ms);
  EXPECT_EQ(linkSettings().httpPort, 80);
}

}  // namespace
}  // namespace tavrin
