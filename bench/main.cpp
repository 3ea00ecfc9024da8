// Measures the registered library against simulated printers, and prints a Markdown table.
//
//   tavrin_bench [ROW...]     all rows, unless some are named
//
// It overwrites Configuration.txt and the secure channel's registry values, so scripts/bench gives
// it a machine of its own. A miss is reported, and is no failure.
#include <windows.h>

#include <fmt/core.h>
#include <objbase.h>

#include <cstdio>
#include <stdexcept>

#include "bench/measurements.h"

namespace tavrin::bench {
namespace {

enum class Bound { AtMost, AtLeast };

struct Row {
  std::string_view name;
  std::string_view work;
  std::string_view reference;
  Bound bound;
  double reach;
  Figure (*measure)();
};

constexpr Row kRows[] = {
    {"default", "a warm print at default settings",
     "a bare Winsock replay of the same packets, connections and pauses", Bound::AtMost, 1.05,
     measureDefaultPrint},
    {"unpaused", "a warm print, `CommDelay` 0", "that replay without the pauses", Bound::AtMost,
     1.5, measurePrintWithoutPauses},
    {"encrypted", "the same, encrypted",
     "its replay without pauses, plus Crypto++'s AES-CBC of the same bytes", Bound::AtMost, 1.5,
     measureEncryptedPrint},
    {"layers", "time per byte with 260 layers", "with 4 layers", Bound::AtMost, 1.2,
     measureManyLayers},
    {"memory", "peak memory added by a 20-layer job", "its image bytes", Bound::AtMost, 1.1,
     measurePeakMemory},
    {"close", "Close on an idle printer", "one background poll interval", Bound::AtMost, 0.05,
     measureClose},
    {"printers", "cards a second at default settings, 8 processes on 8 printers",
     "one process on one", Bound::AtLeast, 7, measureManyPrinters},
    {"growth", "handles, threads and memory after 1,000 cards and 200 Open/Close cycles",
     "after the first 50 of each", Bound::AtMost, 1, measureGrowth},
};

std::vector<Row> chooseRows(const std::vector<std::string>& names) {
  if (names.empty()) return {std::begin(kRows), std::end(kRows)};
  std::vector<Row> rows;
  for (const std::string& name : names) {
    const Row* row = std::ranges::find(kRows, name, &Row::name);
    if (row == std::end(kRows)) throw std::invalid_argument("No such row: " + name);
    rows.push_back(*row);
  }
  return rows;
}

void printTable(const std::vector<Row>& rows) {
  fmt::print("| Work | Reference | Reach | Measured | Result |\n|---|---|---|---|---|\n");
  for (const Row& row : rows) {
    std::fflush(stdout);
    const Figure figure = row.measure();
    const bool atMost = row.bound == Bound::AtMost;
    const bool met = atMost ? figure.ratio <= row.reach : figure.ratio >= row.reach;
    fmt::print("| {} | {} | {} {} | **{:#.3g}** ({}) | {} |\n", row.work, row.reference,
               atMost ? "at most" : "at least", row.reach, figure.ratio, figure.detail,
               met ? "met" : "missed");
  }
}

void run(const std::vector<std::string>& arguments) {
  if (arguments.size() == 2 && arguments[0] == kPrintOnRequestRole) {
    printOnRequest(arguments[1]);
  } else if (arguments.size() == 2 && arguments[0] == kReportPeakRole) {
    reportPeak(arguments[1]);
  } else {
    printTable(chooseRows(arguments));
  }
}

}  // namespace
}  // namespace tavrin::bench

int main(int count, char** words) try {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  tavrin::bench::run({words + 1, words + count});
  CoUninitialize();
} catch (const std::exception& failure) {
  std::fprintf(stderr, "%s\n", failure.what());
  return 1;
}
