// Several processes that print to one network printer.
#include <array>
#include <map>

#include "core/text.h"
#include "faults/locks.h"
#include "support/child_process.h"

namespace tavrin::test {
namespace {

constexpr int kCardsEach = 15;

Bytes cardImage(int card) {
  return bitmap(24, 640, 600, static_cast<std::uint8_t>(card));  // three packets
}

// Prints the cards whose numbers it is sent, and answers each with its action id or its failure.
void printCards(Channel& parent, VARIANT_BOOL readResponse) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  Client client;
  parent.send(outcome(client.open("127.0.0.1")));
  for (std::string card = parent.receive(); !card.empty(); card = parent.receive()) {
    HRESULT result = client.job->put_ReadResponse(readResponse);
    if (result == S_OK) result = client.addLayer(Front, Color, cardImage(toInt(card)));
    if (result == S_OK) result = client.print();
    parent.send(result == S_OK ? std::to_string(client.actionId) : outcome(result));
  }
}

const ChildRole kPrints("prints", [](Channel& parent) { printCards(parent, VARIANT_FALSE); });
const ChildRole kPrintsWithReplies("printsWithReplies",
                                   [](Channel& parent) { printCards(parent, VARIANT_TRUE); });

class FourProcesses : public testing::Test {
 protected:
  struct Station {
    ChildProcess process;
    std::vector<int> ordered;
  };

  void SetUp() override {
    for (Station& station : stations) ASSERT_EQ(station.process.receive(), "S_OK");
  }

  void order(Station& station, int count) {
    for (int i = 0; i < count; ++i) {
      station.ordered.push_back(++mLastCard);
      station.process.send(std::to_string(mLastCard));
    }
  }

  void collectReports(Station& station) {
    for (const int card : std::exchange(station.ordered, {})) {
      const std::string report = station.process.receive();
      EXPECT_TRUE(mCardByActionId.emplace(report, card).second) << report;
    }
  }

  void expectEachReportedJobWholeAndOnce() {
    for (const simulator::Job& job : printer.jobs()) {
      const auto reported = mCardByActionId.extract(std::to_string(job.actionId));
      ASSERT_TRUE(reported) << "nobody reported job " << job.actionId;
      ASSERT_EQ(job.images.size(), 1U);
      EXPECT_TRUE(job.images[0].data == cardImage(reported.mapped())) << "job " << job.actionId;
    }
    EXPECT_THAT(mCardByActionId, testing::IsEmpty());
  }

  // The simulator would take jobs side by side, so only its record shows that the locks work.
  void expectNothingBetweenTheCommandsOfAJob() const {
    std::optional<int> sender;
    for (const simulator::Command& command : printer.commands()) {
      ASSERT_EQ(command.connection, sender.value_or(command.connection));
      if (command.code == Code::StartAction) sender = command.connection;
      if (command.code == Code::EndAction) sender.reset();
    }
  }

  simulator::NetworkPrinter printer;
  std::array<Station, 4> stations{{{ChildProcess(kPrintsWithReplies)},
                                   {ChildProcess(kPrintsWithReplies)},
                                   {ChildProcess(kPrints)},
                                   {ChildProcess(kPrints)}}};

 private:
  int mLastCard = 0;
  std::map<std::string, int> mCardByActionId;
};

TEST_F(FourProcesses, GetEveryJobToThePrinterWholeAndOnce) {
  for (Station& station : stations) order(station, kCardsEach);
  for (Station& station : stations) collectReports(station);

  EXPECT_EQ(printer.jobs().size(), stations.size() * kCardsEach);
  expectEachReportedJobWholeAndOnce();
  expectNothingBetweenTheCommandsOfAJob();
}

TEST_F(FourProcesses, CarryOnWhenOneIsKilledInTheMiddleOfAJob) {
  // The victim waits, with its locks, for the reply to the second packet of its image.
  Station& victim = stations.front();
  printer.inject({.kind = FaultKind::Silent, .command = Code::WriteData, .skip = 2});
  order(victim, 1);
  ASSERT_TRUE(printer.waitUntil([](const State& state) { return state.faults.struck == 1; }));

  const std::span others = std::span(stations).subspan(1);
  for (Station& station : others) order(station, kCardsEach);
  const Handle lock(OpenMutexA(SYNCHRONIZE, FALSE, deviceMutex(printer.address()).c_str()));
  ASSERT_EQ(WaitForSingleObject(lock.get(), 0), WAIT_TIMEOUT);
  ASSERT_EQ(printer.inspect([](const State& state) { return state.jobs.receiving; }), 1);
  victim.process.kill();

  for (Station& station : others) collectReports(station);
  EXPECT_TRUE(printer.waitUntil(
      [](const State& state) { return state.jobs.dropped == 1 && state.jobs.receiving == 0; }));
  EXPECT_EQ(printer.jobs().size(), others.size() * kCardsEach);
  expectEachReportedJobWholeAndOnce();
}

}  // namespace
}  // namespace tavrin::test
