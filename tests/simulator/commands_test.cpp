/*
 * Feeds raw request bytes to a simulated printer and compares error codes and reply bytes, with no
 * real device or network in between. Requests are built by packet and go through ask; a refusal
 * comes back as a bare 32-byte header whose error errorOf reads. The fixture's Printer is reached
 * over one Connection, so what a request, change or inject leaves behind is seen by later requests
 * in the same test.
 */
#include <gmock/gmock.h>

#include "simulator/host.h"

namespace simulator {
namespace {

using namespace std::literals;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

class SimulatorCommands : public testing::Test {
 protected:
  int configure(const std::string& settings) {
    return errorOf(ask(host, packet("\xA7", 0, "<configuration>" + settings + "</configuration>")));
  }

  std::string configuration() { return ask(host, packet("\xA6", 81920)); }

  Printer printer;
  Connection host{printer, Transport::Usb};
};

TEST_F(SimulatorCommands, RefusesWhatItDoesNotUnderstand) {
  // The second entry announces 0xFFFFFFFF bytes of data and must be refused from its header alone,
  // without waiting for them. The connection has to stay usable, since the later cases go through
  // it too.
  const std::pair<std::string, int> cases[] = {
      {"TQX2\xAB\0\0\0\0\x10\0\0\0\0\0\0"s, 3014},
      {"TQX1\xA1\0\x01\0\0\0\0\0\xFF\xFF\xFF\xFF"s, 3022},
      {packet("\xB4"), 3003},
      {packet("\xA8\x63", 4096), 3004},
      {packet("\xAB", 4096, "x"), 3022},
      {packet("\xAB", 100), 3009},
      {packet("\xA7", 4096, "<configuration/>"), 3007},
      {packet("\xA7", 0, "<configuration>"), 3021},
      {packet("\xA7", 0, "<configuration/><configuration/>"), 3021},
      {packet("\xA7", 0, "<capabilities/>"), 3024},
      {packet("\xA4", 0, "<device_control/>"), 3024},
  };
  for (const auto& [request, error] : cases) {
    const std::string reply = ask(host, request);
    EXPECT_EQ(errorOf(reply), error) << request;
    EXPECT_EQ(reply.size(), 32);
  }
}

TEST_F(SimulatorCommands, MergesAConfigurationWholeOrNotAtAll) {
  EXPECT_EQ(configure("<usb_timeout><read>9</read></usb_timeout><active_lut>2</active_lut>"), 0);
  // The valid active_lut of 1 comes along with an element that is refused, so 2 has to stay in
  // place.
  EXPECT_EQ(configure("<active_lut>1</active_lut><lcd_contrast>61</lcd_contrast>"), 3024);
  EXPECT_EQ(configure("<active_lut>1</active_lut><colour>red</colour>"), 3024);
  EXPECT_EQ(configure("<cards><card><information><type>102</type><description>Mine</description>"
                      "</information></card></cards>"),
            0);

  EXPECT_THAT(configuration(), AllOf(HasSubstr(R"(<read min="1" max="60">9<)"),
                                     HasSubstr(R"(<write min="2" max="90">6<)"),
                                     HasSubstr(R"(<active_lut min="0" max="2">2<)"),
                                     HasSubstr(">Custom 1<"), Not(HasSubstr(">Custom 2<"))));
}

TEST_F(SimulatorCommands, JoinsADocumentThatFillsItsPacket) {
  printer.change([](State& state) { state.packetSize = 32; });
  // The payload is 15 + 17 = 32 bytes, which equals packetSize and so means that more follows. The
  // second piece is 32 bytes as well, and the 4 bytes of the third end the document.
  EXPECT_EQ(errorOf(ask(host, packet("\xA7", 0, "<configuration><standby_timeout>"))), 0);
  EXPECT_EQ(errorOf(ask(host, packet("\xA7", 0, "30</standby_timeout></configurat"))), 0);
  EXPECT_EQ(errorOf(ask(host, packet("\xA7", 0, "ion>"))), 0);
  EXPECT_THAT(configuration(), HasSubstr("<standby_timeout>30<"));
}

TEST(SimulatorFamilies, EachTellsWhoItIsAndTakesBackItsOwnConfiguration) {
  const std::tuple<Family, const char*, const char*> cases[] = {
      {Family::Series7, ">QLT Series 7<", ">40124983<"},
      {Family::Series8, ">QLT Series 8<", ">140788279<"},
      {Family::Series9, ">QLT Series 9<", ">241451575<"},
      {Family::Kv, ">KV300<", ">375669303<"},
      {Family::PrintFarm, ">RDX 100<", ">409223735<"},
  };
  for (const auto& [family, model, serial] : cases) {
    Printer printer(family);
    Connection host(printer, Transport::Raw);
    EXPECT_THAT(ask(host, packet("\xAB", 4096)), AllOf(HasSubstr(model), HasSubstr(serial)));
    // Without its 32-byte header the report is plain XML, min and max attributes included, and
    // must be accepted unchanged.
    const std::string report = ask(host, packet("\xA6", 81920)).substr(32);
    EXPECT_EQ(errorOf(ask(host, packet("\xA7", 0, report))), 0) << model;
  }
}

TEST_F(SimulatorCommands, HandsAReservationToTheHostThatWaits) {
  // The error, the token given and the holder's token.
  const auto reserve = [&](char kind, std::uint32_t token) {
    const std::string reply = ask(host, packet({'\xAF', kind}, token));
    return std::vector<std::uint32_t>{static_cast<std::uint32_t>(errorOf(reply)),
                                      readNumber<std::uint32_t>(asBytes(reply), 24),
                                      readNumber<std::uint32_t>(asBytes(reply), 16)};
  };
  EXPECT_THAT(reserve(1, 0), ElementsAre(0, 1001, 1001));
  EXPECT_THAT(reserve(1, 0), ElementsAre(3025, 0, 1001));
  // Kind 2 queues instead of failing: token 1002 is handed out while 1001 still holds. Releasing
  // with 1001 then makes 1002 the holder, and releasing that leaves 0.
  EXPECT_THAT(reserve(2, 0), ElementsAre(0, 1002, 1001));
  EXPECT_THAT(reserve(0, 7), ElementsAre(3025, 0, 1001));
  EXPECT_THAT(reserve(0, 1001), ElementsAre(0, 0, 1002));
  EXPECT_THAT(reserve(0, 1002), ElementsAre(0, 0, 0));
}

TEST_F(SimulatorCommands, AFaultStrikesOnlyTheExchangesThatItNames) {
  // The first GetStatus is skipped, the next two fail with 3002 and the fourth passes again; the
  // other requests in between do not count. The Http fault stays idle because this host is on Usb.
  printer.inject({.kind = FaultKind::Busy, .command = Code::GetStatus, .skip = 1, .times = 2});
  printer.inject({.kind = FaultKind::Busy, .transport = Transport::Http});
  std::vector<int> errors;
  for (const char* command : {"\xA8", "\xAB", "\xA8", "\xAB", "\xA8", "\xA8"}) {
    errors.push_back(errorOf(ask(host, packet(command, 4096))));
  }
  EXPECT_THAT(errors, ElementsAre(0, 0, 3002, 0, 3002, 0));
}

TEST_F(SimulatorCommands, EachFaultSpoilsTheReplyInItsOwnWay) {
  const auto replyWith = [&](const Fault& fault) {
    printer.inject(fault);
    return ask(host, packet("\xA8\x03", 4096));
  };
  const std::string list = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<get_job_list />\n";
  const std::string start = "TQX1\xA8\x03\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x03\0\0\0\0\0\0\0"s;
  // The data length sits in bytes 28 to 31: the list has 56 bytes, 0x38. Below, halving gives 28
  // or 0x1C, and padding to 58 gives 0x3A with two spaces added.
  const std::string whole = start + "\x38\0\0\0"s + list;

  EXPECT_EQ(replyWith({FaultKind::Late}), whole);
  EXPECT_EQ(replyWith({FaultKind::Silent}), "");
  EXPECT_EQ(replyWith({FaultKind::ShortHeader}), whole.substr(0, 16));
  // The 32 header bytes and 28 of the 56 data bytes, while the header still announces 56.
  EXPECT_EQ(replyWith({FaultKind::ShortData}), whole.substr(0, 60));
  EXPECT_EQ(replyWith({FaultKind::BadSignature}), "????" + whole.substr(4));
  EXPECT_EQ(replyWith({FaultKind::BadEcho}), "TQX1\xA8\x83" + whole.substr(6));
  EXPECT_EQ(replyWith({FaultKind::MalformedXml}), start + "\x1C\0\0\0"s + list.substr(0, 28));
  EXPECT_EQ(replyWith({.kind = FaultKind::Oversized, .size = 58}),
            start + "\x3A\0\0\0"s + list + "  ");
  EXPECT_EQ(replyWith({.kind = FaultKind::Canned, .data = "hi"}), start + "\x02\0\0\0hi"s);
  // 4001 is 0x0FA1, sent low byte first.
  EXPECT_EQ(replyWith({.kind = FaultKind::Alarm, .code = 4001}).substr(22, 2), "\xA1\x0F");
  EXPECT_EQ(errorOf(replyWith({.kind = FaultKind::PrinterError, .code = 7008})), 7008);
}

}  // namespace
}  // namespace simulator
