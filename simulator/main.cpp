// A simulated printer as a program of its own. It runs until it is ended.
#include <fmt/core.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <thread>

#include "simulator/network_printer.h"

namespace simulator {
namespace {

constexpr const char* kUsage =
    "usage: tavrin_printer_simulator [--address IP] [--serial SERIAL]\n"
    "           [--model series7|series8|series9|kv|farm] [--output FOLDER]\n"
    "           [--pass-phrase TEXT]";

struct Arguments {
  NetworkOptions options;
  std::filesystem::path output;
  std::string passPhrase;
};

Arguments parseArguments(std::span<char*> words) {
  const std::map<std::string, Family> families = {
      {"series7", Family::Series7}, {"series8", Family::Series8}, {"series9", Family::Series9},
      {"kv", Family::Kv},           {"farm", Family::PrintFarm},
  };
  // Options come as a name and its value, so an odd number of words can't be right. No words at
  // all leave the defaults.
  if (words.size() % 2 != 0) throw std::invalid_argument(kUsage);
  Arguments arguments;
  for (; !words.empty(); words = words.subspan(2)) {
    // A repeated option overrides the earlier one.
    const std::string name = words[0];
    const std::string value = words[1];
    if (name == "--address") {
      arguments.options.address = value;
    } else if (name == "--serial") {
      arguments.options.serial = value;
    } else if (name == "--model" && families.contains(value)) {
      // An unknown model fails the condition above and falls through to the usage error.
      arguments.options.family = families.at(value);
    } else if (name == "--output") {
      arguments.output = value;
    } else if (name == "--pass-phrase") {
      arguments.passPhrase = value;
    } else {
      throw std::invalid_argument(kUsage);
    }
  }
  return arguments;
}

void save(const std::filesystem::path& path, std::string_view content) {
  // A job without firmware, for instance, leaves no firmware file.
  if (content.empty()) return;
  std::ofstream file(path, std::ios::binary);
  // Flushing before the test brings out errors that buffering would hide. A failed write is
  // reported, and the simulator carries on.
  if (!(file << content).flush()) fmt::print(stderr, "Cannot write {}\n", path.string());
}

void saveJob(const std::filesystem::path& folder, const Job& job) {
  // Action id 12 gives job-12.xml and job-12-firmware.bin; another job with the same id in this
  // folder overwrites them.
  const std::string name = fmt::format("job-{}", job.actionId);
  save(folder / (name + ".xml"), job.document);
  save(folder / (name + "-firmware.bin"), asText(job.firmware));
  for (const Image& image : job.images) {
    const char* extension = image.kind == "BTMP" ? "bmp" : "bin";
    save(folder / fmt::format("{}-image-{}.{}", name, image.reference, extension),
         asText(image.data));
  }
}

void run(const Arguments& arguments) {
  const std::filesystem::path& folder = arguments.output;
  if (!folder.empty()) std::filesystem::create_directories(folder);

  NetworkPrinter printer(arguments.options);
  printer.change([&](State& state) {
    // With the record off, packets and traffic don't pile up in memory during a long run. Jobs
    // then don't keep their documents and images either, so the callback below writes them out on
    // acceptance.
    state.record.enabled = false;
    if (!arguments.passPhrase.empty()) protect(state, arguments.passPhrase);
    if (!folder.empty()) state.jobs.onAccepted = [&](const Job& job) { saveJob(folder, job); };
  });
  fmt::print("Ready: {} at {}\n", printer.serial(), printer.address());
  // Into a pipe or file, the line could otherwise stay in the buffer, as the loop below never
  // ends.
  std::fflush(stdout);
  // The server's own thread does the work; this one only keeps the printer alive.
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

}  // namespace
}  // namespace simulator

int main(int count, char** words) try {
  // The first word is the program's name, not an option.
  simulator::run(simulator::parseArguments(std::span(words, count).subspan(1)));
} catch (const std::exception& failure) {
  std::fprintf(stderr, "%s\n", failure.what());
  return 1;
}
