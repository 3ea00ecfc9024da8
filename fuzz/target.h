// What the fuzz targets share. Each defines fuzz(), which must return whatever the input is.
#pragma once

#include <source_location>
#include <string_view>
#include <utility>

#include "core/error.h"

namespace tavrin {

void fuzz(std::string_view input);

// Ends the program unless the condition holds, which libFuzzer takes for a finding.
void require(bool condition, std::source_location where = std::source_location::current());

// Runs a parser that reports through an Error. The parser frame turns any stray exception into an
// error id, where no sanitizer would see it, so those ids are findings too.
template <class... Arguments>
auto parse(auto parser, std::string_view text, Arguments&&... arguments) {
  struct Checked : Error {
    ~Checked() override {
      require(getID() != ErrorId::Unexpected && getID() != ErrorId::OutOfMemory);
    }
  } error;
  return parser(text, std::forward<Arguments>(arguments)..., error);
}

}  // namespace tavrin
