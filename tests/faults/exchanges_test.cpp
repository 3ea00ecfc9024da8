// Fails exchange N of an operation, for every N, in each way and on both links.
#include <fmt/core.h>

#include "faults/locks.h"
#include "simulator/usb/usb_cable.h"
#include "system/secure_fixture.h"

namespace tavrin::test {
namespace {

constexpr char kFile[] = R"(flash\fonts\badge.ttf)";

enum class Link { Network, Usb };

struct Failure {
  const char* name;
  FaultKind kind;
};

constexpr Failure kFailures[] = {
    {"Cut", FaultKind::Cut},
    {"ShortHeader", FaultKind::ShortHeader},
    {"ShortData", FaultKind::ShortData},
    {"Oversized", FaultKind::Oversized},
    {"BadSignature", FaultKind::BadSignature},
    {"BadEcho", FaultKind::BadEcho},
    {"MalformedXml", FaultKind::MalformedXml},
    {"PrinterError", FaultKind::PrinterError},
};

// A printer on one of the links, and a Job that has not opened it yet.
struct Bench {
  explicit Bench(Link link) {
    if (link == Link::Usb) cable.emplace(printer);
    // Or the library would lengthen its time-out to the printer's.
    printer.change([](State& state) { state.configuration.set("usb_timeout/read", "1"); });
  }

  std::string name() const { return cable ? printer.serial() : printer.address(); }
  HRESULT open() { return client.open(name()); }

  simulator::NetworkPrinter printer{{.family = Family::Series9}};
  std::optional<simulator::UsbCable> cable;
  Client client;
};

// Each of these makes one call, and fails the test if the printer shows that the result is a lie.
// Every attempt has data of its own, so that it can't be credited with the work of another.

HRESULT open(Bench& bench, int /*attempt*/) {
  const HRESULT result = bench.open();
  EXPECT_EQ(bench.client.isOpen(), result == S_OK);
  return result;
}

// From a printer that has never failed.
const std::string& soundDocument() {
  static const std::string document = withoutJobNumber(
      Rig({.family = Family::Series9, .address = "127.0.0.2"}).printCard().document);
  return document;
}

HRESULT print(Bench& bench, int attempt) {
  const Bytes image = bitmap(24, 512, 400, static_cast<std::uint8_t>(attempt));  // two packets
  const std::size_t before = bench.printer.jobs().size();
  HRESULT result = bench.client.addLayer(Front, Color, image);
  if (result == S_OK) result = bench.client.print();

  // A job whose last reply is spoiled has arrived, though the call fails.
  const std::vector<simulator::Job> jobs = bench.printer.jobs();
  if (result != S_OK && jobs.size() == before) return result;
  EXPECT_EQ(jobs.size(), before + 1);
  if (jobs.empty()) return result;

  const simulator::Job& job = jobs.back();
  const bool isSecured =
      bench.printer.inspect([](const State& state) { return state.status.authenticationEnabled; });
  EXPECT_EQ(withoutJobNumber(job.document), soundDocument());
  EXPECT_EQ(job.encryption != 0, isSecured);
  EXPECT_TRUE(job.images.size() == 1 && job.images[0].data == image &&
              job.images[0].encryption == job.encryption);
  EXPECT_TRUE(result != S_OK || bench.client.actionId == static_cast<LONG>(job.actionId));
  return result;
}

HRESULT printWithReplies(Bench& bench, int attempt) {
  const HRESULT result = bench.client.job->put_ReadResponse(VARIANT_TRUE);
  return result == S_OK ? print(bench, attempt) : result;
}

HRESULT changeSetting(Bench& bench, int attempt) {
  const LONG ohms = 3100 + attempt;
  const HRESULT result = bench.client.device->put_HeadResistance(ohms);
  const std::string atPrinter = bench.printer.inspect([](const State& state) {
    return state.configuration.value("imaging_parameters/printhead_resistance");
  });
  EXPECT_TRUE(result != S_OK || atPrinter == std::to_string(ohms)) << atPrinter;

  if (LONG cached = 0; result == S_OK && bench.client.device->get_HeadResistance(&cached) == S_OK) {
    EXPECT_EQ(cached, ohms);
  }
  return result;
}

HRESULT writeFile(Bench& bench, int attempt) {
  const Bytes data = bitmap(24, 160, 160, static_cast<std::uint8_t>(attempt));  // three pieces
  const HRESULT result =
      bench.client.files->WriteFile(byteArray(data), _bstr_t(kFile), Create, &bench.client.alarm);
  const bool arrived =
      bench.printer.change([&](State& state) { return state.files.contents[kFile] == data; });
  EXPECT_TRUE(result != S_OK || arrived);
  return result;
}

void leaveClosed(Bench& /*bench*/) {}

void beOpen(Bench& bench) { ASSERT_TRUE(ok(bench.open())); }

void beSecured(Bench& bench) {
  bench.printer.change([](State& state) { simulator::protect(state, kPassPhrase); });
  beOpen(bench);
  ASSERT_TRUE(ok(bench.client.control->put_PassPhrase(_bstr_t(kPassPhrase))));
}

void havePrinted(Bench& bench) {
  beOpen(bench);
  ASSERT_TRUE(ok(print(bench, 0)));
}

struct Operation {
  const char* name;
  void (*prepare)(Bench&);
  HRESULT (*run)(Bench&, int attempt);
  HRESULT (*next)(Bench&, int attempt);
  int leastExchanges;
};

constexpr Operation kOperations[] = {
    {"Open", leaveClosed, open, print, 2},
    {"FirstPrint", beOpen, print, print, 11},
    {"PrintWithReplies", havePrinted, printWithReplies, printWithReplies, 8},
    {"EncryptedPrint", beSecured, print, print, 14},
    {"Setting", beOpen, changeSetting, changeSetting, 4},
    {"FileWrite", beOpen, writeFile, writeFile, 4},
};

using Case = std::tuple<Link, Operation, Failure>;

struct Tally {
  int survived = 0;  // the call succeeded all the same
  int reopened = 0;  // the next call didn't
};

class FailedExchange : public testing::TestWithParam<Case> {
 protected:
  // False if the operation has no exchange of this number.
  bool failExchange(int number) {
    Bench bench(mLink);
    std::optional<HeldMutex> quiet(deviceMutex(bench.name()));  // a poll would use up the fault
    mOperation.prepare(bench);
    bench.printer.inject({.kind = mFailure.kind, .skip = number});
    const HRESULT result = mOperation.run(bench, 1);
    SCOPED_TRACE(fmt::format("exchange {}: {}", number, outcome(result)));

    if (bench.printer.inspect([](const State& state) { return state.faults.struck; }) == 0) {
      EXPECT_EQ(result, S_OK);
      return false;
    }
    EXPECT_TRUE(result == S_OK || FAILED(result));
    mTally.survived += result == S_OK ? 1 : 0;
    quiet.reset();
    EXPECT_TRUE(locksAreFree(bench.client, bench.name()));
    expectToRecover(bench);
    return true;
  }

  void expectToRecover(Bench& bench) {
    if (bench.cable) bench.cable->plugIn();  // a cut has pulled it out
    if (mOperation.next(bench, 2) == S_OK) return;
    ++mTally.reopened;
    ASSERT_TRUE(ok(bench.client.job->Close()));
    ASSERT_TRUE(ok(bench.client.job->ClearGraphicsLayers()));
    ASSERT_TRUE(ok(bench.open()));
    EXPECT_TRUE(ok(mOperation.next(bench, 3)));
  }

  const Link mLink = std::get<Link>(GetParam());
  const Operation mOperation = std::get<Operation>(GetParam());
  const Failure mFailure = std::get<Failure>(GetParam());
  const SharedValues mSharedValues;
  Tally mTally;
};

TEST_P(FailedExchange, GivesAnErrorOrTheRightResultAndTheJobRecovers) {
  soundDocument();
  // Only a reply that stops short on USB ends in a time-out. No other may, however slow the
  // machine.
  const bool stopsShort =
      mFailure.kind == FaultKind::ShortHeader || mFailure.kind == FaultKind::ShortData;
  writeSettings(fmt::format("CommDelay: 0\r\nUSBReadTimeout: {}\r\n", stopsShort ? 3 : 60));

  int exchanges = 0;
  while (failExchange(exchanges) && !HasFailure()) ++exchanges;
  EXPECT_GE(exchanges, mOperation.leastExchanges);
  RecordProperty("cases", exchanges);
  RecordProperty("survived", mTally.survived);
  RecordProperty("reopened", mTally.reopened);
}

std::string caseName(const testing::TestParamInfo<Case>& info) {
  const auto& [link, operation, failure] = info.param;
  return fmt::format("{}_{}_{}", link == Link::Usb ? "Usb" : "Network", operation.name,
                     failure.name);
}

INSTANTIATE_TEST_SUITE_P(, FailedExchange,
                         testing::Combine(testing::Values(Link::Network, Link::Usb),
                                          testing::ValuesIn(kOperations),
                                          testing::ValuesIn(kFailures)),
                         caseName);

}  // namespace
}  // namespace tavrin::test
