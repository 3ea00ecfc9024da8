// What the tests of the reply parsers share.
#pragma once

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "state/xml_parser.h"

namespace tavrin {

// Fails a test that leaves a failure which it didn't take.
class ReplyTest : public testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(error.getID(), 0); }

  std::int32_t takeError() { return std::exchange(error, {}).getID(); }

  Error error;
  ConfigurationVariables config;
  JobVariables job;
};

// The content inside the elements of the path: "a/b" gives <a><b>content</b></a>.
inline std::string in(std::string_view path, std::string_view content) {
  const std::size_t slash = path.find('/');
  if (slash == std::string_view::npos) return fmt::format("<{0}>{1}</{0}>", path, content);
  return in(path.substr(0, slash), in(path.substr(slash + 1), content));
}

// An element for each name, holding the numbers from `first` up. Number n allows -n to 2n.
inline std::string numbered(int first, std::initializer_list<std::string_view> names) {
  std::string elements;
  for (const std::string_view name : names) {
    elements += fmt::format(R"(<{0} min="-{1}" max="{2}">{1}</{0}>)", name, first, 2 * first);
    ++first;
  }
  return elements;
}

inline std::string repeated(std::string_view text, int count) {
  std::string all;
  for (int i = 0; i < count; ++i) all += text;
  return all;
}

}  // namespace tavrin
