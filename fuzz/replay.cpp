// Stands in for libFuzzer, which GCC lacks: runs a target once on each file of a folder.
#include <fmt/core.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "target.h"

int main(int argc, char** argv) try {
  tavrin::require(argc == 2);
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
    fmt::print(stderr, "{}\n", entry.path().string());
    // Not a byte longer than the file, so that ASan sees a read past its end.
    std::vector<char> input(entry.file_size());
    std::ifstream file(entry.path(), std::ios::binary);
    tavrin::require(file.read(input.data(), std::ssize(input)).good());
    tavrin::fuzz({input.data(), input.size()});
    ++count;
  }
  tavrin::require(count > 0);
} catch (const std::exception& failure) {
  fmt::print(stderr, "{}\n", failure.what());
  return 1;
}
