#include "core/debug_stream.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

TEST(DebugStream, TakesAnyAmountOfTextAndCountsWhatIsFormatted) {
  EXPECT_TRUE(debugStream << std::string(1000, 'x') << 42 << std::flush);
  EXPECT_TRUE(debugStreamW << std::wstring(1000, L'x') << 42 << std::flush);
  EXPECT_EQ(debugPrintf("%s=%d", "key", 1234), 8);
  EXPECT_EQ(debugPrintfW(L"%ls=%d", L"key", 1234), 8);
  EXPECT_EQ(debugPrintf("%s", ""), 0);
}

}  // namespace
}  // namespace tavrin
