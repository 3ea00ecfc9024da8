// The figures of the table. Each is a ratio to a reference that is measured in the same run.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace tavrin::bench {

struct Figure {
  double ratio;
  std::string detail;  // what was divided by what
};

Figure measureDefaultPrint();
Figure measurePrintWithoutPauses();
Figure measureEncryptedPrint();
Figure measureManyLayers();
Figure measureClose();
Figure measureManyPrinters();
Figure measurePeakMemory();
Figure measureGrowth();

// The parts that further copies of this program play, as: tavrin_bench ROLE ADDRESS
inline constexpr char kProgram[] = "tavrin_bench.exe";
inline constexpr char kPrintOnRequestRole[] = "--print-on-request";
inline constexpr char kReportPeakRole[] = "--report-peak";
void printOnRequest(const std::string& address);
void reportPeak(const std::string& address);

inline double median(std::vector<double> samples) {
  std::ranges::sort(samples);
  return (samples[(samples.size() - 1) / 2] + samples[samples.size() / 2]) / 2;
}

}  // namespace tavrin::bench
