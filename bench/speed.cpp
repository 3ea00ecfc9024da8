// The figures that are times.
#include <cryptopp/aes.h>
#include <cryptopp/modes.h>
#include <fmt/core.h>

#include <iostream>
#include <list>
#include <thread>

#include "bench/client.h"
#include "bench/measurements.h"
#include "bench/process.h"
#include "bench/replay.h"
#include "system/shared_values.h"

namespace tavrin::bench {
namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;
using Work = std::function<void()>;

double millisecondsFor(const Work& work) {
  const Clock::time_point start = Clock::now();
  work();
  return Milliseconds(Clock::now() - start).count();
}

struct Medians {
  double work;
  double reference;
};

// The two take turns, so that whatever else the machine does falls on both alike.
Medians timeInTurns(int rounds, const Work& work, const Work& reference) {
  std::vector<double> ofWork;
  std::vector<double> ofReference;
  for (int round = 0; round < rounds; ++round) {
    ofWork.push_back(millisecondsFor(work));
    ofReference.push_back(millisecondsFor(reference));
  }
  return {median(ofWork), median(ofReference)};
}

Figure toFigure(const Medians& times) {
  return {times.work / times.reference,
          fmt::format("{:.2f} / {:.2f} ms", times.work, times.reference)};
}

// The first print reads what the library then keeps, and is left out.
Replay recordWarm(const Work& print) {
  print();
  return Replay(recordCalls(print));
}

Figure measurePrint(Pauses pauses, int rounds) {
  choosePauses(pauses);
  const Printer printer;
  Client client(printer.address());
  const Image card;
  const Work print = [&] { client.print(card); };
  Replay replay = recordWarm(print);
  return toFigure(timeInTurns(rounds, print, [&] { replay.run(); }));
}

// From the end of the last poll but one to the start of the last.
Milliseconds lastInterval(const Recording& polls) {
  const auto start =
      std::ranges::find(polls.rbegin(), polls.rend(), Step::Kind::Connect, &Step::kind);
  return start->time - std::next(start)->time;
}

// A printer, and a process that prints on it.
struct Station {
  explicit Station(const std::string& address)
      : printer(address), host(kProgram, fmt::format("{} {}", kPrintOnRequestRole, address)) {}

  Printer printer;
  Process host;
};

}  // namespace

Figure measureDefaultPrint() { return measurePrint(Pauses::Default, 31); }

Figure measurePrintWithoutPauses() { return measurePrint(Pauses::None, 301); }

Figure measureEncryptedPrint() {
  choosePauses(Pauses::None);
  const test::SharedValues sharedValues;
  const Printer printer("127.0.0.1", fmt::format("--pass-phrase {}", kPassPhrase));
  Client client(printer.address());
  const Image card;
  const Work print = [&] { client.printEncrypted(card); };
  Replay replay = recordWarm(print);

  simulator::Bytes data = replay.jobData();
  if (!std::ranges::search(data, card.bytes().last(CryptoPP::AES::BLOCKSIZE)).empty()) {
    throw std::runtime_error("The image wasn't encrypted");
  }
  data.resize(data.size() - data.size() % CryptoPP::AES::BLOCKSIZE);

  const simulator::Key key{};
  return toFigure(timeInTurns(301, print, [&] {
    CryptoPP::CBC_Mode<CryptoPP::AES>::Encryption(key.data(), key.size(), key.data())
        .ProcessString(data.data(), data.size());
    replay.run();
  }));
}

// Without pauses, which would hide any cost that grows with the number of layers.
Figure measureManyLayers() {
  constexpr int kMany = 260;
  constexpr int kFew = 4;
  choosePauses(Pauses::None);
  const Printer printer;
  Client client(printer.address());
  const Image card;
  client.print(card);

  std::vector<double> ofMany;
  std::vector<double> ofFew;
  const auto nanosecondsPerByte = [&](int layers) {
    return 1e6 * millisecondsFor([&] { client.print(card, layers); }) /
           static_cast<double>(layers * card.size());
  };
  for (int round = 0; round < 7; ++round) {
    ofMany.push_back(nanosecondsPerByte(kMany));
    // As many bytes again. A single small job would only feel the aftermath of the large one.
    for (int job = 0; job < kMany / kFew; ++job) ofFew.push_back(nanosecondsPerByte(kFew));
  }
  const double many = median(ofMany);
  const double few = median(ofFew);
  return {many / few, fmt::format("{:.2f} / {:.2f} ns", many, few)};
}

Figure measureClose() {
  constexpr int kRounds = 7;
  choosePauses(Pauses::Default);
  const Printer printer;
  Client client(printer.address());

  std::vector<double> closes;
  std::vector<double> intervals;
  for (int round = 0; round < kRounds; ++round) {
    const Milliseconds interval = lastInterval(recordPolls(kPollsUntilIdle));
    intervals.push_back(interval.count());
    // Each round closes at another point between two polls.
    std::this_thread::sleep_for(interval * round / kRounds);
    closes.push_back(millisecondsFor([&] { client.close(); }));
    client.open();
  }
  return toFigure({median(closes), median(intervals)});
}

Figure measureManyPrinters() {
  constexpr int kPrinters = 8;
  constexpr int kCards = 12;
  choosePauses(Pauses::Default);
  std::list<Station> stations;
  for (int i = 1; i <= kPrinters; ++i) stations.emplace_back(fmt::format("127.0.0.{}", i));

  const auto printOn = [&](int count) {
    const auto busy = std::ranges::subrange(stations.begin(), std::next(stations.begin(), count));
    for (Station& station : busy) station.host.send(std::to_string(kCards));
    for (Station& station : busy) station.host.receive();
  };
  printOn(kPrinters);
  const Medians times = timeInTurns(7, [&] { printOn(kPrinters); }, [&] { printOn(1); });
  const double all = 1000.0 * kCards * kPrinters / times.work;
  const double one = 1000.0 * kCards / times.reference;
  return {all / one, fmt::format("{:.1f} / {:.1f} cards/s", all, one)};
}

// Each line asks for a number of cards, and is answered when they are printed.
void printOnRequest(const std::string& address) {
  Client client(address);
  const Image card;
  for (int cards = 0; std::cin >> cards;) {
    while (cards-- > 0) client.print(card);
    std::cout << "Done\n" << std::flush;
  }
}

}  // namespace tavrin::bench
