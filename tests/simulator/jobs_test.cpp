/*
 * Sends whole print jobs to a simulated printer as raw packets and checks how it takes them apart,
 * validates them and reports on them. A start packet announces the job's size, write packets carry
 * its sections, and kEndAction closes the action and brings the verdict. A job is a begin section
 * with an XML document, the images that document names by number, and an end section. Accepted
 * jobs are read back through printer.jobs().
 */
#include <gmock/gmock.h>

#include "simulator/host.h"

namespace simulator {
namespace {

using namespace std::literals;
using testing::AllOf;
using testing::HasSubstr;

const std::string kDocument =
    R"(<tqw_job number="abc"><card copies="2"><side name="front"><print type="color">)"
    R"(<graphic type="bmp">1</graphic></print></side></card></tqw_job>)";

// Lays out a 16-byte section header before the content: 8 bytes of signature and tag, two zeros,
// the value and the content's length, both low byte first. The start text therefore has to be 8
// bytes long.
std::string section(const std::string& start, std::size_t value, const std::string& content) {
  return start + "\0\0"s + littleEndian(value, 2) + littleEndian(content.size(), 4) + content;
}

std::string begin(const std::string& document) { return section("PLK1BGJB", 1, document); }

const std::string kImage = section("PLK1BTMP", 1, "BM\0pixels"s);
const std::string kEnd = "PLK1ENJB\0\0\0\0\0\0\0\0"s;
const std::string kJob = begin(kDocument) + kImage + kEnd;

std::string start(std::size_t size) { return packet("\xA0", 0, littleEndian(size, 4)); }
// The third command byte, 1, asks for an answer to the write; send leaves it 0 and gets an empty
// reply.
std::string write(const std::string& data) { return packet("\xA1\0\x01"s, 0, data); }
const std::string kEndAction = packet("\xA2");

class SimulatorJobs : public testing::Test {
 protected:
  // Returns what EndAction says, having asked for no answers on the way.
  int send(const std::string& data, std::size_t announced) {
    EXPECT_EQ(errorOf(ask(host, start(announced))), 0);
    EXPECT_EQ(ask(host, packet("\xA1", 0, data)), "");
    return errorOf(ask(host, kEndAction));
  }

  Printer printer;
  Connection host{printer, Transport::Usb};
};

TEST_F(SimulatorJobs, ReassemblesAJobHoweverPacketsAndReadsAreCut) {
  // Both the data per packet and the bytes per read are cut to this size. With 1, each job byte
  // travels behind a 16-byte header of its own, and that stream arrives byte by byte.
  for (const std::size_t size : {1, 7, 16, 1000}) {
    std::string wire = start(kJob.size());
    for (std::size_t at = 0; at < kJob.size(); at += size) wire += write(kJob.substr(at, size));
    wire += kEndAction;
    for (std::size_t at = 0; at < wire.size(); at += size) ask(host, wire.substr(at, size));
  }

  const std::vector<Job> jobs = printer.jobs();
  ASSERT_EQ(jobs.size(), 4);
  for (const Job& job : jobs) {
    EXPECT_EQ(job.document, kDocument);
    ASSERT_EQ(job.images.size(), 1);
    EXPECT_EQ(asText(job.images[0].data), "BM\0pixels"sv);
  }
}

TEST_F(SimulatorJobs, RefusesAFaultyJobAndTakesTheNext) {
  const std::pair<std::string, int> cases[] = {
      {section("PLK2BGJB", 1, kDocument), 1008},
      {begin(kDocument) + section("PLK1\0\0\0\0"s, 1, "x"), 1001},
      {section("PLK1BGJB", 9, kDocument), 1011},
      {begin("") + kEnd, 1009},
      {begin("<tqw_job><card></tqw_job>") + kEnd, 1003},
      {begin("<tqw_job>A&B</tqw_job>") + kEnd, 1003},
      {begin("<tqw_job/>\0"s) + kEnd, 1003},
      {begin(R"(<tqw_job><card copies="0"/></tqw_job>)") + kEnd, 1007},
      {begin(R"(<tqw_job><card read="barcode"/></tqw_job>)") + kEnd, 1014},
      {begin(kDocument) + begin(kDocument), 1004},
      {begin(kDocument) + kEnd, 2008},
      {begin(kDocument) + section("PLK1BTMP", 2, "x") + kEnd, 2008},
      {begin(kDocument) + section("PLK1MONP", 1, "x") + kEnd, 2008},
      {begin(kDocument) + kImage + kImage + kEnd, 3019},
      {begin(kDocument) + kImage, 3019},
      {kImage + kJob, 3019},
      {kJob + "x", 3019},
  };
  // The verdict on broken data is read at EndAction, and the next case must be able to start on
  // the same connection.
  for (const auto& [data, error] : cases) EXPECT_EQ(send(data, data.size()), error) << data;
  // One byte announced too many is an action that ended early, 3012; one too few is data past the
  // announced end, 3013.
  EXPECT_EQ(send(kJob, kJob.size() + 1), 3012);
  EXPECT_EQ(send(kJob, kJob.size() - 1), 3013);
  EXPECT_TRUE(printer.jobs().empty());

  EXPECT_EQ(send(kJob, kJob.size()), 0);
  EXPECT_EQ(printer.jobs().size(), 1);
}

TEST_F(SimulatorJobs, RefusesCommandsOutOfOrder) {
  EXPECT_EQ(errorOf(ask(host, write(kJob))), 3017);
  EXPECT_EQ(errorOf(ask(host, kEndAction)), 3017);
  EXPECT_EQ(errorOf(ask(host, start(100))), 0);

  // The open action belongs to the first host's connection, so this one has none to write to.
  Connection other(printer, Transport::Raw);
  EXPECT_EQ(errorOf(ask(other, write(kJob))), 3017);
  EXPECT_EQ(errorOf(ask(host, start(100))), 3018);
}

TEST_F(SimulatorJobs, TakesBareDataAsFirmware) {
  for (const std::string& image : {"tiny"s, std::string(1000, '\x7F')}) {
    ASSERT_EQ(send(image, image.size()), 0);
    EXPECT_EQ(asText(printer.jobs().back().firmware), image);
  }
}

TEST_F(SimulatorJobs, AJobMovesOnWithEachStatusRequestUnlessATestHoldsIt) {
  const auto status = [&] { return ask(host, packet("\xA8\x02", 4096, "\x01\0\0\0"s)); };
  ASSERT_EQ(send(kJob, kJob.size()), 0);

  printer.change([](State& state) { state.jobs.pace = Pace::Manual; });
  EXPECT_THAT(status(), AllOf(HasSubstr("<print_state>pending<"), HasSubstr("<uuid>abc<")));
  printer.change([](State& state) { state.jobs.pace = Pace::OnStatusRequest; });
  // kDocument asks for two copies, so three requests take the job from in_progress with 0 done,
  // through 1, to done_ok with 2. The request under Manual moved nothing.
  EXPECT_THAT(status(), AllOf(HasSubstr(">in_progress<"), HasSubstr("<copies_done>0<")));
  EXPECT_THAT(status(), AllOf(HasSubstr(">in_progress<"), HasSubstr("<copies_done>1<")));
  EXPECT_THAT(status(), AllOf(HasSubstr(">done_ok<"), HasSubstr("<copies_done>2<")));
  EXPECT_THAT(ask(host, packet("\xA8\x0A", 4096)), HasSubstr("<num_jobs_done_ok>1<"));
}

TEST_F(SimulatorJobs, WithoutARecordItStillChecksJobsButKeepsNoBytes) {
  printer.change([](State& state) { state.record.enabled = false; });
  const std::string imageless = begin(kDocument) + kEnd;
  EXPECT_EQ(send(imageless, imageless.size()), 2008);
  // 150 jobs go in and the list ends at 100, with the image of the last one dropped.
  for (int i = 0; i < 150; ++i) ASSERT_EQ(send(kJob, kJob.size()), 0);

  EXPECT_TRUE(printer.commands().empty());
  EXPECT_EQ(printer.jobs().size(), 100);
  EXPECT_TRUE(printer.jobs().back().images.empty());
}

}  // namespace
}  // namespace simulator
