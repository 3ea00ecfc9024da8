/*
 * Checks the reading of leading numbers and the case functions, which leave bytes outside ASCII
 * alone.
 */
#include "core/text.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

TEST(Text, ReadsTheNumberAtTheStart) {
  const struct {
    const char* text;
    std::int32_t whole;
    double real;
  } cases[] = {
      {"9100.00", 9100, 9100},
      {" \t-12.5mm", -12, -12.5},
      {"+7", 7, 7},
      {"1,5", 1, 1},
      {"3e2", 3, 300},
      {"0x10", 0, 0},
      {"", 0, 0},
      {"inf", 0, 0},
      {"9999999999", INT32_MAX, 9999999999},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toInt(c.text), c.whole) << c.text;
    EXPECT_EQ(toDouble(c.text), c.real) << c.text;
  }
}

TEST(Text, ChangesTheCaseOfAsciiLettersOnly) {
  EXPECT_EQ(toLower("QLT-7 \xC9"), "qlt-7 \xC9");
  EXPECT_EQ(toUpper("qlt-7 \xE9"), "QLT-7 \xE9");
  EXPECT_TRUE(equalsIgnoringCase("Tavrin", "TAVRIN"));
  EXPECT_FALSE(equalsIgnoringCase("Tavrin", "Tavri"));
}

}  // namespace
}  // namespace tavrin
