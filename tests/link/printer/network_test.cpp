// The printer object and the Ethernet stream against the simulated printer, over real sockets.
#include <fmt/core.h>
#include <gmock/gmock.h>

#include "core/text.h"
#include "link/printer/fake_services.h"
#include "link/printer/tvq_prn.h"
#include "link/settings.h"
#include "link/stream/enet_stream.h"
#include "link/wire.h"
#include "simulator/network_printer.h"
#include "state/configuration_variables.h"
#include "state/job_variables.h"
#include "support/eventually.h"

namespace tavrin {
namespace {

using namespace std::chrono_literals;
using simulator::Code;
using simulator::FaultKind;
using simulator::Transport;
using testing::HasSubstr;

// The 1 inside the graphic element is the ref of the layer that the fixture adds. The text is 104
// bytes long, which the expected packets further down carry as 68000000, low byte first.
constexpr std::string_view kDocument =
    R"(<tqw_job><card><side name="front"><print><graphic type="bmp">1</graphic></print></side>)"
    "</card></tqw_job>";

// Joins a simulated printer, a real Ethernet stream and a printer object. A test calls open()
// first, provokes its failure, and then calls expectUsable() to show that nothing of the failure
// lingers in the connection.
class NetworkLink : public testing::Test {
 protected:
  explicit NetworkLink(const std::string& address = "127.0.0.1")
      : simulated({.address = address, .serial = "Q8A010200003", .httpPort = 80}) {
    // A minute is far longer than a local exchange takes, so a slow machine doesn't turn into a
    // timeout. Tests that are about timeouts set a shorter one.
    stream.setReadTimeout(60s);
    stream.setWriteTimeout(60s);
    // Building a TVQPrn resets link settings, and the printer member is built before this body
    // runs, so what is set here lasts.
    linkSettings().httpPort = 80;
    // The URI belongs to the class and not to one stream object, so a value left by an earlier
    // test has to be cleared.
    TVQWinENETStream::setUri({});

    // Behind a 16-byte layer header the image goes out as 511,984, 512,000 and 17 bytes. The
    // pattern repeats after 251 bytes, which doesn't divide the packet size, so packets that are
    // swapped or repeated change the data.
    std::vector<std::uint8_t> image(1'024'001);
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i % 251);
    printer.graphicsLayers().push_back({.ref = 1, .imageData = std::move(image)});
  }

  void open() {
    stream.setHost(simulated.address());
    printer.open(simulated.address() + "_9100");
  }

  // Looks into the layer held by the printer object, so the view is good only as long as that
  // layer stays in place.
  std::string_view image() { return asText(printer.graphicsLayers().front().imageData); }

  std::uint32_t print() {
    return printer.sendJob(JobType::Card, asBytes(kDocument), SendLayers::Yes, response, error);
  }

  std::string mediaStatus(CloseComm closeComm = CloseComm::Yes) {
    return printer.getStatus(0, StatusType::Media, 4096, response, error, closeComm);
  }

  // Asks for the status on a connection that stays open, closes it, and then sends a whole job on
  // a new one. Bytes left over from an earlier failure would spoil the first reply. The ASSERT
  // ends only this function, so a caller's loop goes on to its next case.
  void expectUsable() {
    EXPECT_THAT(mediaStatus(CloseComm::No), HasSubstr("</get_media_status>"));
    printer.closeIfENET();
    const std::size_t before = simulated.jobs().size();
    print();
    EXPECT_EQ(error.getID(), 0);
    ASSERT_EQ(simulated.jobs().size(), before + 1);
    EXPECT_TRUE(asText(simulated.jobs().back().images.at(0).data) == image());
    simulated.change([](simulator::State& state) { finish(state, state.jobs.list.back()); });
  }

  // The order of these members matters: the printer is built from the stream, the variables and
  // the services, so it comes after them and is destroyed before them.
  simulator::NetworkPrinter simulated;
  ConfigurationVariables configVars;
  JobVariables jobVars;
  FakeServices services;
  TVQWinENETStream stream;
  TVQPrn printer{stream, configVars, jobVars, services};
  TQXResponse response;
  Error error;
};

// The printer's address, and how a listing names it.
using Listed = std::pair<const char*, const char*>;

class EitherIpVersion : public NetworkLink, public testing::WithParamInterface<Listed> {
 protected:
  // GetParam() is static and already set when the fixture is constructed, so it can choose the
  // address on which the simulated printer is built.
  EitherIpVersion() : NetworkLink(GetParam().first) {}
};

TEST_P(EitherIpVersion, APrinterIsDiscoveredOpenedAndSentAJobOfSeveralPackets) {
  stream.setIpVersion(IpVersion::Both);
  stream.setDiscoveryParameters(1, 0.2F, 260);
  const std::vector listing = {fmt::format("Q8A010200003, {}", GetParam().second)};
  // A single round of discovery may end before the reply is in, so the listing is repeated until
  // it is exactly the one expected.
  ASSERT_TRUE(eventually([&] { return printer.enumeratePrinters() == listing; }));

  open();
  EXPECT_EQ(configVars.model, "QLT Series 8");
  EXPECT_EQ(print(), 1U);
  EXPECT_EQ(error.getID(), 0);

  // Seven packets, each with a 16-byte header that ends in the data length, low byte first. The a0
  // packet announces the size of the job data: 120 for the document, 1,024,017 for the image and
  // 16 for the end mark make 1,024,153, or 99a00f00. The document's 120 and the image's 1,024,017
  // include 16 bytes of PLK1 header each.
  const std::string expected =
      wire("TQX1{a0000000 00000000 04000000 99a00f00}") +
      wire("TQX1{a1000100 00000000 78000000}PLK1BGJB{0000 0100 68000000}").append(kDocument) +
      wire("TQX1{a1000100 00000000 00d00700}PLK1BTMP{0000 0100 01a00f00}")
          .append(image().substr(0, 511'984)) +
      wire("TQX1{a1000100 00000000 00d00700}").append(image().substr(511'984, 512'000)) +
      wire("TQX1{a1000100 00000000 11000000}").append(image().substr(1'023'984)) +
      wire("TQX1{a1000100 00000000 10000000}PLK1ENJB{0000 0000 00000000}") +
      wire("TQX1{a2000000 00000000 00000000}");
  // The simulator receives on its own, so its record is complete only once the connection has
  // ended.
  ASSERT_TRUE(simulated.waitUntilDisconnected());
  ASSERT_EQ(simulated.connections().size(), 1U);
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing a megabyte of image.
  EXPECT_TRUE(asText(simulated.connections().front().received) == expected);
  EXPECT_TRUE(asText(simulated.jobs().at(0).images.at(0).data) == image());

  // The 1 is the action id that print() returned. With an action id the job status has an HTTP
  // resource, so this command doesn't use the raw port.
  EXPECT_THAT(printer.getStatus(1, StatusType::Job, 4096, response, error),
              HasSubstr("</get_job_status>"));
  EXPECT_EQ(simulated.commands().back().transport, Transport::Http);
}

// An IPv6 address is listed in brackets, since its own colons would otherwise run into the one
// before the port.
INSTANTIATE_TEST_SUITE_P(NetworkLink, EitherIpVersion,
                         testing::Values(Listed{"192.0.2.1", "192.0.2.1:9100"},
                                         Listed{"2001:db8::1", "[2001:db8::1]:9100"}));

TEST_F(NetworkLink, AfterAListingCommandsGoToTheOpenPrinterWithItsUri) {
  // A second printer answers the discovery too, so a listing that redirected the stream would show
  // up as a connection to the wrong one.
  const simulator::NetworkPrinter other({.address = "192.0.2.1", .serial = {}, .httpPort = 80});
  simulated.change([](simulator::State& state) { state.agent.uri = "/card printer/"; });
  stream.setDiscoveryParameters(1, 0.2F, 260);
  open();
  ASSERT_TRUE(eventually([&] { return !printer.enumeratePrinters().empty(); }));

  printer.discoverDeviceUri(configVars.serNum);
  EXPECT_THAT(mediaStatus(), HasSubstr("</get_media_status>"));

  // One connection after open() and a status request means that open() made none of its own. The
  // request shows the discovered URI in front of the resource name, with its blank encoded as %20.
  ASSERT_EQ(simulated.connections().size(), 1U);
  EXPECT_EQ(asText(simulated.connections().front().received),
            "GET /card%20printer/Media.xml HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  EXPECT_TRUE(other.connections().empty());
}

struct Failure {
  FaultKind kind;
  std::int32_t id;
};

TEST_F(NetworkLink, EachFailureOfARawCommandGivesItsIdAndLeavesTheLinkUsable) {
  open();
  // Without this the status could go by HTTP, where some of these faults lead to a second try
  // instead of an id.
  linkSettings().port80Enabled = false;
  const Failure failures[] = {{FaultKind::PrinterError, 3008},
                              {FaultKind::Busy, 3002},
                              {FaultKind::Cut, 65004},
                              {FaultKind::ShortHeader, 65004},
                              {FaultKind::ShortData, 65007},
                              {FaultKind::Oversized, 65012},
                              {FaultKind::BadSignature, 65005},
                              {FaultKind::BadEcho, 65006},
                              {FaultKind::Alarm, 0},
                              {FaultKind::Late, 0}};
  for (const auto& [kind, id] : failures) {
    SCOPED_TRACE(static_cast<int>(kind));
    simulated.inject({.kind = kind});
    // The connection may stay open after the command, which leaves it to the printer object to
    // drop one that holds a damaged or unread reply.
    mediaStatus(CloseComm::No);
    EXPECT_EQ(error.getID(), id);
    // The same number 3008 is an error when it comes as the error code, but only information when
    // it comes as the alarm code, where the id stays 0.
    EXPECT_EQ(response.alarmCode, kind == FaultKind::Alarm ? 3008U : 0U);
    expectUsable();
  }
}

TEST_F(NetworkLink, EachFailureOverHttpGivesItsIdOrFallsBack) {
  open();
  const Failure failures[] = {
      {FaultKind::Busy, 3002},      {FaultKind::ShortData, 65007}, {FaultKind::Oversized, 65012},
      {FaultKind::BadEcho, 65006},  {FaultKind::Cut, 0},           {FaultKind::ShortHeader, 0},
      {FaultKind::BadSignature, 0}, {FaultKind::HttpNotFound, 0},  {FaultKind::LongHttpHead, 0}};
  for (const auto& [kind, id] : failures) {
    SCOPED_TRACE(static_cast<int>(kind));
    // The fault strikes HTTP only, so a second try over the raw port gets through. Id 0 therefore
    // stands for a fallback, and the last command must have come by the raw port.
    simulated.inject({.kind = kind, .transport = Transport::Http});
    mediaStatus();
    EXPECT_EQ(error.getID(), id);
    EXPECT_EQ(simulated.commands().back().transport, id == 0 ? Transport::Raw : Transport::Http);
    expectUsable();
  }
}

TEST_F(NetworkLink, AJobThatFailsAtAnyPacketIsReportedAndTheNextArrivesWhole) {
  open();
  constexpr int kPackets = 7;
  const Failure failures[] = {
      {FaultKind::PrinterError, 3008}, {FaultKind::Cut, 65004}, {FaultKind::BadEcho, 65006}};
  for (const auto& [kind, id] : failures) {
    for (int packet = 0; packet < kPackets; ++packet) {
      SCOPED_TRACE(fmt::format("fault {}, packet {}", static_cast<int>(kind), packet));
      // Lets that many packets pass before the fault strikes, so the rounds cover the start, the
      // five data packets and the end of the job.
      simulated.inject({.kind = kind, .skip = packet});
      print();
      EXPECT_EQ(error.getID(), id);
      ASSERT_TRUE(simulated.waitUntilDisconnected());
      // A job that broke off is ended by closing the connection, with no cancel command sent.
      EXPECT_TRUE(simulated.commands(Code::CancelAction).empty());
      simulated.clearRecord();
      expectUsable();
    }
  }
}

TEST_F(NetworkLink, ASilentPrinterTimesOutAndAnAbsentOneIsNotAvailable) {
  open();
  simulated.inject({.kind = FaultKind::Silent});
  stream.setReadTimeout(100ms);
  printer.clearError(response, error);
  EXPECT_EQ(error.getID(), 65004);
  // The client may give up before the simulator has dealt with the command. Waiting here makes
  // sure the fault is used up and can't strike a later one.
  ASSERT_TRUE(simulated.waitUntil([](const auto& state) { return state.faults.struck == 1; }));
  stream.setReadTimeout(60s);

  // With nobody listening the connection itself fails, which gives 65003, unlike the 65004 for a
  // printer that accepts a command and stays silent.
  simulated.unplug();
  mediaStatus();
  EXPECT_EQ(error.getID(), 65003);
  print();
  EXPECT_EQ(error.getID(), 65003);

  simulated.plugIn();
  expectUsable();
}

}  // namespace
}  // namespace tavrin
