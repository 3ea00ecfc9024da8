/*
 * Tests the Ethernet stream against plain sockets on the same machine. The fixture connects the
 * stream to a listener of its own and keeps the accepted end, through which a test sends, reads,
 * hangs up or resets as the printer would. A transfer is judged by its count and its error
 * together, since a failed one may still have moved bytes. The order in which the two ends close
 * matters, because the stream's close() waits for the other side.
 */
#include "link/stream/enet_stream.h"

#include <gtest/gtest.h>

#include <future>

#include "core/text.h"

namespace tavrin {
namespace {

using namespace std::chrono_literals;

// Far longer than any test takes, so a wait that runs it out shows.
constexpr auto kLong = 60s;

// The test plays the printer, with a blocking socket.
class EnetStream : public testing::Test {
 protected:
  using Result = std::pair<std::string, std::int32_t>;

  EnetStream() {
    mStream.setTimeoutSeconds(60);
    mStream.setReadTimeout(kLong);
    mStream.setWriteTimeout(kLong);
  }

  // bind works only if the host is an address of this machine, so the ones used by the tests have
  // to be set up on it.
  static Socket listenAt(const std::string& host, const char* port) {
    const AddressList found = ENETPrinter::getAddressInfo(host, port);
    const addrinfo& address = *found.get();
    Socket listener(socket(address.ai_family, SOCK_STREAM, 0));
    EXPECT_EQ(bind(listener.get(), address.ai_addr, static_cast<int>(address.ai_addrlen)), 0);
    EXPECT_EQ(listen(listener.get(), SOMAXCONN), 0);
    return listener;
  }

  // The system completes the connection as soon as the listener has room in its queue, so open()
  // can return before accept is called. The listener is closed on return, which frees the port for
  // the next call.
  void connect(const DeviceAddress& address = {"127.0.0.1"}, const char* port = "9100") {
    mPrinter.reset();
    const Socket listener = listenAt(address.name, port);
    ASSERT_TRUE(mStream.open(address));
    mPrinter.reset(accept(listener.get(), nullptr, nullptr));
  }

  void printerSends(std::string_view bytes) {
    send(mPrinter.get(), bytes.data(), static_cast<int>(bytes.size()), 0);
  }

  std::string printerReadsToTheEnd() {
    std::string all;
    std::string part(65536, 0);
    for (int size = 0; (size = recv(mPrinter.get(), part.data(), 65536, 0)) > 0;)
      all.append(part, 0, size);
    return all;
  }

  // Lingering switched on with a time of zero makes closing send a reset instead of an orderly
  // end.
  void printerResets() {
    setOption(mPrinter, SOL_SOCKET, SO_LINGER, linger{.l_onoff = 1});
    mPrinter.reset();
  }

  // Takes either reading method as a member pointer and returns only the bytes that were counted,
  // so untouched parts of the buffer can't pass for data.
  Result read(std::size_t size, decltype(&DeviceIOStream::read) reader = &DeviceIOStream::read) {
    std::vector<std::uint8_t> buffer(size);
    const Transfer transfer = (mStream.*reader)(buffer);
    return {std::string(asText(buffer).substr(0, transfer.count)), transfer.error};
  }
  Result readHttp(std::size_t size) { return read(size, &DeviceIOStream::readHttp); }

  // The deadline starts with the fixture, so a test that sat through a full timeout of 60 seconds
  // fails here even if its results were right.
  void TearDown() override { EXPECT_FALSE(hasPassed(mTooLate)); }

  TVQWinENETStream mStream;
  Socket mPrinter;
  Deadline mTooLate = after(kLong);
};

TEST_F(EnetStream, TalksOverIpv4AndIpv6) {
  for (const char* host : {"192.0.2.1", "2001:db8::1"}) {
    // Set to the opposite first, so that the Connected seen after closing must come from open().
    // It also shows that close() leaves the state alone.
    mStream.setConnectionState(ConnectionState::Disconnected);
    connect({host, 40000}, "40000");
    EXPECT_TRUE(mStream.isOpen());
    printerSends("pong");
    EXPECT_EQ(mStream.write(asBytes("ping")).count, 4U);
    EXPECT_EQ(read(4), Result("pong", 0));

    // Ending the printer's sending side beforehand spares close() its wait. What the stream wrote
    // can still be read after that.
    shutdown(mPrinter.get(), SD_SEND);
    mStream.close();
    EXPECT_EQ(printerReadsToTheEnd(), "ping");
    EXPECT_FALSE(mStream.isOpen());
    EXPECT_EQ(mStream.getConnectionState(), ConnectionState::Connected);
  }
}

TEST_F(EnetStream, IsClosedAfterAFailedOpenAndStaysUsable) {
  // Listens where the last address would lead if its overlong octal form were accepted, so that
  // accepting it would let the open succeed and fail the test.
  const Socket listener = listenAt("127.0.0.1", "9101");
  const DeviceAddress addresses[] = {
      {"127.0.0.1", 9102},  // refused
      {"::1", 9102},
      {"no such host", 9101},
      {"", 9101},
      {std::string(120, '0') + "177.0.0.1", 9101},  // 127.0.0.1, in too many octal digits
  };
  for (const DeviceAddress& address : addresses) {
    // Each failing open starts from a live connection, which shows that the old one is dropped
    // too. The printer's end is closed first, so dropping it takes no time.
    connect();
    mPrinter.reset();
    ASSERT_FALSE(mStream.open(address)) << address.name;
    EXPECT_FALSE(mStream.isOpen());
    EXPECT_EQ(mStream.write(asBytes("x")).error, 65004);
    EXPECT_EQ(read(1), Result("", 65004));
    EXPECT_EQ(readHttp(1), Result("", 65004));
  }
}

TEST_F(EnetStream, GivesUpConnectingAfterTheTimeout) {
  mStream.setTimeoutSeconds(0.25F);
  // Taken before the open, so it proves that the stream waited the full 250 ms and didn't fail at
  // once.
  const Deadline earliestEnd = after(250ms);
  EXPECT_FALSE(mStream.open({"192.0.2.99"}));
  EXPECT_TRUE(hasPassed(earliestEnd));
  EXPECT_FALSE(mStream.isOpen());
  EXPECT_EQ(mStream.getConnectionState(), ConnectionState::Disconnected);
}

TEST_F(EnetStream, MovesMoreThanTheSocketHolds) {
  std::string bytes;
  bytes.resize(20'000'000);
  for (std::size_t i = 0; i < bytes.size(); i += 251) bytes[i] = static_cast<char>(i >> 8);
  connect();
  // The printer's side needs its own thread, as 20 MB don't fit the socket buffers and each end
  // would block on the other. It reads until the stream ends its side, then closes, which is what
  // close() is waiting for.
  auto received = std::async(std::launch::async, [&] {
    printerSends(bytes);
    std::string all = printerReadsToTheEnd();
    mPrinter.reset();
    return all;
  });
  EXPECT_TRUE(read(bytes.size()) == Result(bytes, 0));
  EXPECT_EQ(mStream.write(asBytes(bytes)).count, bytes.size());
  mStream.close();
  EXPECT_TRUE(received.get() == bytes);
}

TEST_F(EnetStream, TellsASilentPrinterFromOneThatHangsUp) {
  connect();
  printerSends("abc");
  mPrinter.reset();
  // Fewer bytes than asked for are no error when the printer hung up after sending them. Only the
  // next read, which gets none, fails.
  EXPECT_EQ(read(10), Result("abc", 0));
  EXPECT_EQ(read(10), Result("", 65004));

  connect();
  printerResets();
  EXPECT_EQ(read(10), Result("", 65004));
  EXPECT_NE(mStream.write(asBytes("x")).error, 0);

  connect();
  printerSends("abc");
  EXPECT_EQ(read(1), Result("a", 0));
  mStream.setReadTimeout(120ms);
  // Two timeouts of 120 ms in a row: the first read keeps the "bc" it got and still reports 65004,
  // and the second gets nothing.
  const Deadline earliestEnd = after(240ms);
  EXPECT_EQ(read(10), Result("bc", 65004));
  EXPECT_EQ(readHttp(10), Result("", 65004));
  EXPECT_TRUE(hasPassed(earliestEnd));
}

TEST_F(EnetStream, GivesUpWritingToAPrinterThatTakesNothing) {
  connect();
  mStream.setWriteTimeout(100ms);
  const std::vector<std::uint8_t> packet(1'000'000);
  Transfer transfer;
  // Offers up to 200 MB, more than the sockets will hold, and stops at the first failure. The
  // count of that last write tells how much of the packet went out.
  for (int i = 0; i < 200 && transfer.error == 0; ++i) transfer = mStream.write(packet);
  EXPECT_EQ(transfer.error, 65004);
  EXPECT_LT(transfer.count, packet.size());
}

TEST_F(EnetStream, LeavesTheBodyBehindAnHttpHeadForRead) {
  connect();
  // The body has a blank line of its own, so the head must end at the first one. What was received
  // beyond it is held back, and the last read joins 5 held bytes with the 2 that come later.
  printerSends("HTTP/1.1 200 OK\r\nA: 1\r\n\r\nbo\r\n\r\n");
  EXPECT_EQ(readHttp(1024), Result("HTTP/1.1 200 OK\r\nA: 1\r\n\r\n", 0));
  printerSends("dy");
  EXPECT_EQ(read(1), Result("b", 0));
  EXPECT_EQ(read(7), Result("o\r\n\r\ndy", 0));
}

TEST_F(EnetStream, FindsTheEndOfAHeadThatArrivesInPieces) {
  connect();
  // What follows the first head is held back, and reaches the second read apart from the rest.
  printerSends("1\r\n\r\n2\r\n\r");
  EXPECT_EQ(readHttp(1024), Result("1\r\n\r\n", 0));
  printerSends("\nstale");
  EXPECT_EQ(readHttp(1024), Result("2\r\n\r\n", 0));

  // The held "stale" belongs to the old connection. It is as long as "fresh", so it would fill the
  // read if a new open() kept it.
  connect();
  printerSends("fresh");
  EXPECT_EQ(read(5), Result("fresh", 0));
}

TEST_F(EnetStream, FailsOnAHeadLongerThanTheBuffer) {
  connect();
  printerSends("1234\r\n\r\n12345\r\n\r\n");
  // A head of exactly 8 bytes fits. The next has 9, so the buffer fills up before the blank line
  // is complete, and the 8 bytes come back with an error.
  EXPECT_EQ(readHttp(8), Result("1234\r\n\r\n", 0));
  EXPECT_EQ(readHttp(8), Result("12345\r\n\r", 65004));
}

TEST_F(EnetStream, WaitsFiveSecondsForAPrinterThatDoesNotCloseItsSide) {
  connect();
  printerSends("unread");
  const Deadline earliestEnd = after(5s);
  mStream.close();
  EXPECT_TRUE(hasPassed(earliestEnd));
  EXPECT_FALSE(mStream.isOpen());
}

TEST_F(EnetStream, LetsAnotherThreadCancelOneTransfer) {
  connect();
  // Cancelling is repeated because a call made before the read has begun has no effect on it.
  auto result = std::async(std::launch::async, [&] { return read(1); });
  while (result.wait_for(10ms) != std::future_status::ready) mStream.cancelIo();
  EXPECT_EQ(result.get(), Result("", 65004));

  // With no transfer under way the cancel mustn't be remembered, so the next read has to wait out
  // its full 200 ms.
  mStream.cancelIo();
  mStream.setReadTimeout(200ms);
  const Deadline earliestEnd = after(200ms);
  EXPECT_EQ(read(1), Result("", 65004));
  EXPECT_TRUE(hasPassed(earliestEnd));
}

}  // namespace
}  // namespace tavrin
