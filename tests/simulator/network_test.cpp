/*
 * Talks to simulated printers over real Windows sockets: TCP and UDP, IPv4 and IPv6, unicast and
 * multicast. Client is the host's end; it sends raw bytes and collects what comes back until the
 * wanted size, the end of the connection or its timeout. NetworkPrinter claims ports on the
 * address it is given, so two on the same address collide, and the machine must have those
 * addresses with the ports free. Printer state is set with change and read back with inspect or
 * waitUntil.
 */
#include <winsock2.h>

#include <gmock/gmock.h>
#include <ws2tcpip.h>

#include <map>

#include "simulator/host.h"
#include "simulator/network_printer.h"
#include "simulator/socket.h"

namespace simulator {
namespace {

using namespace std::literals;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

// A blocking socket.
class Client {
 public:
  Client(const std::string& address, std::uint16_t port, int type = SOCK_STREAM)
      : mPeer(Endpoint::parse(address, port)), mSocket(socket(mPeer.storage.si_family, type, 0)) {
    // A minute in milliseconds: a missing answer then ends recv with an error and fails the test
    // instead of hanging it.
    const DWORD limit = 60'000;
    setsockopt(mSocket, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&limit), 4);
    // A multicast address does not say which interface to use, so the datagrams are sent out
    // through the one that holds 192.0.2.1.
    if (address == "224.0.0.1") {
      const Endpoint lan = Endpoint::parse("192.0.2.1", 0);
      setsockopt(mSocket, IPPROTO_IP, IP_MULTICAST_IF,
                 reinterpret_cast<const char*>(lan.address().data()), 4);
    }
    // A datagram socket has to stay unconnected: connected, it would drop answers from addresses
    // other than the peer's, and answers to a multicast come from the printers' own addresses.
    connected = type == SOCK_STREAM && connect(mSocket, mPeer.get(), mPeer.size()) == 0;
  }
  Client(const Client&) = delete;
  ~Client() { closesocket(mSocket); }

  void send(std::string_view bytes) const {
    sendto(mSocket, bytes.data(), static_cast<int>(bytes.size()), 0,
           connected ? nullptr : mPeer.get(), connected ? 0 : mPeer.size());
  }

  // Less only if the connection ends.
  std::string receive(std::size_t size) const {
    std::string bytes(size, '\0');
    std::size_t filled = 0;
    while (filled < size) {
      // TCP may deliver a reply in pieces, so one recv need not fill the buffer.
      const int count = recv(mSocket, &bytes[filled], static_cast<int>(size - filled), 0);
      if (count <= 0) break;
      filled += count;
    }
    return bytes.substr(0, filled);
  }

  // Sends, closes, and reads until the printer closes too.
  std::string finishWith(std::string_view bytes) const {
    send(bytes);
    // Closing the sending half tells the printer that no more requests come, while its reply can
    // still be read.
    shutdown(mSocket, SD_SEND);
    return receive(1 << 20);
  }

  // The bytes and their sender.
  std::pair<std::string, std::string> receiveDatagram() const {
    char bytes[4096];
    Endpoint sender;
    int size = sizeof sender.storage;
    // The size goes in as the room for the sender's address and comes out as its length. A timeout
    // gives -1, which becomes an empty string below.
    const int count = recvfrom(mSocket, bytes, sizeof bytes, 0, sender.get(), &size);
    char address[64] = "";
    inet_ntop(sender.storage.si_family, sender.address().data(), address, sizeof address);
    return {std::string(bytes, count > 0 ? count : 0), address};
  }

  bool connected = false;

 private:
  // Members are built in this order: Winsock has to be started before socket() runs, and mPeer
  // supplies the address family for it.
  Winsock mWinsock;
  Endpoint mPeer;
  SOCKET mSocket;
};

// The sv suffix keeps the full length; without it the text would end at its first zero byte.
constexpr auto kHeaderRequest = "TQX1\xA8\0\0\0\0\x10\0\0\0\0\0\0"sv;

constexpr auto kDeviceIdRequest =
    "\x30\x2D\x02\x01\x00\x04\x06public\xA0\x20\x02\x01\x07\x02\x01\x00\x02\x01\x00"
    "\x30\x15\x30\x13\x06\x0F\x2B\x06\x01\x04\x01\x95\x0B\x01\x02\x01\x02\x01\x01\x03\x01"
    "\x05\x00"sv;

TEST(SimulatorNetwork, AnswersOnEveryPortOfEveryKindOfAddress) {
  for (const char* address : {"127.0.0.1", "127.0.0.2", "::1", "192.0.2.1", "2001:db8::1"}) {
    SCOPED_TRACE(address);
    NetworkPrinter printer({.address = address});
    // These numbers show up again in both replies: 4001 is A1 0F on the wire, and the holder
    // 0x01020304 is 04 03 02 01 there and 16909060 in the HTTP header.
    printer.change([](State& state) {
      state.status.alarm = 4001;
      state.status.authenticationEnabled = true;
      state.reservation.holder = 0x01020304;
    });

    EXPECT_EQ(Client(address, 9100).finishWith(kHeaderRequest),
              "TQX1\xA8\0\0\0\0\0\0\0\x80\0\0\0\x04\x03\x02\x01\x03\0\xA1\x0F\0\0\0\0\0\0\0\0"s);
    EXPECT_EQ(Client(address, 80).finishWith("GET /TqxHeader.xml HTTP/1.1\r\nHost: a\r\n\r\n"),
              "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nTqxCmd: 168\r\nTqxSubCmd: 0\r\n"
              "TqxFlagBits: 128\r\nTqxErrorCode: 0\r\nTqxPrinterError: 4001\r\n"
              "TqxHostToken: 16909060\r\nContent-Length: 0\r\n\r\n");
    for (const std::uint16_t port : {std::uint16_t{161}, std::uint16_t{9100}}) {
      const Client snmp(address, port, SOCK_DGRAM);
      snmp.send(kDeviceIdRequest);
      EXPECT_EQ(snmp.receiveDatagram().first,
                "\x30\x79\x02\x01\x00\x04\x06public\xA2\x6C\x02\x01\x07\x02\x01\x00\x02\x01\x00"
                "\x30\x61\x30\x5F\x06\x0F\x2B\x06\x01\x04\x01\x95\x0B\x01\x02\x01\x02\x01\x01\x03"
                "\x01\x04\x4C"
                "MFG:Pelko Technologies;CMD:TQX;MDL:QLT Series 8;CLS:PRINTER;SN:Q8A123400567;"s);
    }
  }
}

TEST(SimulatorNetwork, SeveralPrintersAnswerOneDiscoveryEachFromItsOwnAddress) {
  const NetworkPrinter a({.address = "192.0.2.1"});
  const NetworkPrinter b({.address = "127.0.0.2", .family = Family::Kv});
  const NetworkPrinter c({.address = "2001:db8::1"});

  const Client ipv4("224.0.0.1", 161, SOCK_DGRAM);
  ipv4.send(kDeviceIdRequest);
  std::map<std::string, std::string> answers;
  for (int i = 0; i < 2; ++i) {
    const auto [bytes, sender] = ipv4.receiveDatagram();
    answers[sender] = bytes;
  }
  // The map sorts the answers by sender, so their order of arrival does not matter.
  EXPECT_THAT(answers, ElementsAre(testing::Pair("127.0.0.2", EndsWith("SN:375669303;")),
                                   testing::Pair("192.0.2.1", EndsWith("SN:Q8A123400567;"))));

  const Client ipv6("ff02::1", 161, SOCK_DGRAM);
  ipv6.send(kDeviceIdRequest);
  EXPECT_EQ(ipv6.receiveDatagram().second, "2001:db8::1");
}

TEST(SimulatorNetwork, NeighboursOnLoopbackEachGetTheirOwnSnmpRequests) {
  const NetworkPrinter a({.address = "127.0.0.2", .serial = "Q8A000000002"});
  const NetworkPrinter b({.address = "127.0.0.3", .serial = "Q8A000000003"});
  Client("127.0.0.4", 161, SOCK_DGRAM).send(kDeviceIdRequest);
  for (const NetworkPrinter* printer : {&a, &b}) {
    const Client snmp(printer->address(), 161, SOCK_DGRAM);
    snmp.send(kDeviceIdRequest);
    EXPECT_THAT(snmp.receiveDatagram(),
                testing::Pair(EndsWith(printer->serial() + ";"), printer->address()));
    EXPECT_EQ(printer->inspect([](const State& state) { return state.record.exchanges; }), 1);
  }
}

TEST(SimulatorNetwork, ServesOnlyItsResourcesAndOnlyUnderItsUri) {
  NetworkPrinter printer({.family = Family::PrintFarm});
  // The space arrives as %20 in the requests, so their paths match only after decoding.
  printer.change([](State& state) { state.agent.uri = "/unit 1/"; });
  const std::pair<const char*, const char*> cases[] = {
      {"GET /unit%201/Media.xml HTTP/1.1\r\nHost: a\r\n\r\n", "<description>YMCKO<"},
      {"GET /Media.xml HTTP/1.1\r\nHost: a\r\n\r\n", "404"},
      {"GET /unit%201/JobStatus.xml HTTP/1.1\r\nHost: a\r\n\r\n", "404"},
      {"GET /unit%201/Media.xml HTTP/1.1\r\n\r\n", "400"},
      {"POST /unit%201/JobStatus.xml HTTP/1.1\r\nHost: a\r\nContent-Length: 11\r\n\r\nActionId=17",
       "TqxErrorCode: 13003\r\n"},
  };
  for (const auto& [request, reply] : cases) {
    EXPECT_THAT(Client("127.0.0.1", 20532).finishWith(request), HasSubstr(reply)) << request;
  }
}

TEST(SimulatorNetwork, DropsTheJobOfAHostThatVanishes) {
  const NetworkPrinter printer;
  {
    const Client host("127.0.0.1", 9100);
    host.send(packet("\xA0", 0, "\x64\0\0\0"s));
    // Waiting for the answer makes sure that the job is open before the connection closes.
    ASSERT_EQ(errorOf(host.receive(32)), 0);
  }
  // The close may reach the printer later than this line, so a direct check could come too early.
  EXPECT_TRUE(printer.waitUntil(
      [](const State& state) { return state.jobs.dropped == 1 && state.jobs.receiving == 0; }));
}

TEST(SimulatorNetwork, DelaysShortensAndCutsReplies) {
  NetworkPrinter printer;
  const auto replySize = [&](const Fault& fault, std::size_t wanted) {
    printer.inject(fault);
    const Client host("127.0.0.1", 9100);
    host.send(kHeaderRequest);
    return host.receive(wanted).size();
  };
  EXPECT_EQ(replySize({FaultKind::Cut}, 32), 0);
  EXPECT_EQ(replySize({FaultKind::ShortHeader}, 32), 16);
  // The 32 header bytes come on top of the 20,000,000 bytes of data.
  EXPECT_EQ(replySize({.kind = FaultKind::Oversized, .size = 20'000'000}, 20'000'032), 20'000'032);

  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(replySize({.kind = FaultKind::Late, .delay = 50ms}, 32), 32);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);
}

TEST(SimulatorNetwork, FreesItsPortsAtOnceEvenWithAHostConnected) {
  NetworkPrinter printer;
  // The first printer already holds the default address and its ports.
  EXPECT_THROW(NetworkPrinter{}, std::system_error);
  for (int round = 0; round < 50; ++round) {
    const Client host("127.0.0.1", 9100);
    host.send(kHeaderRequest);
    ASSERT_THAT(host.receive(32), StartsWith("TQX1"));
    printer.unplug();
    // unplug must end the connection that is still open, so nothing more arrives; plugIn then has
    // to get the same ports again without delay.
    ASSERT_EQ(host.receive(1), "");
    ASSERT_FALSE(Client("127.0.0.1", 9100).connected);
    printer.plugIn();
  }
}

}  // namespace
}  // namespace simulator
