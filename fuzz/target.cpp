/*
 * Passes libFuzzer's bytes to the linked target's fuzz() as text, and turns a failed requirement
 * into a message with its place and an abort.
 */
#include "target.h"

#include <fmt/core.h>

#include <cstdint>
#include <cstdlib>

#include "core/text.h"

void tavrin::require(bool condition, std::source_location where) {
  if (condition) return;
  fmt::print(stderr, "{}:{}: the condition doesn't hold\n", where.file_name(), where.line());
  std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tavrin::fuzz(tavrin::asText({data, size}));
  return 0;
}
