#include "core/error.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

TEST(Error, KeepsItsOriginWhenSetAgainAndForgetsItOnReset) {
  Error error("link", ErrorId::DeviceNotResponding);
  const int first = __LINE__ - 1;
  error.set("Open", ErrorId::InvalidArgument, Severity::Retry, "Bad name.");

  EXPECT_EQ(error.getID(), 65008);
  EXPECT_EQ(error.getSeverityName(), "Retry");
  EXPECT_EQ(error.getOrigin().line, first);
  EXPECT_EQ(error.getPlace().line, first + 2);

  error.reset();
  EXPECT_TRUE(error.isOk());
  EXPECT_EQ(error.getSeverityName(), "Fatal");
  EXPECT_EQ(error.getDescription(), "");
  EXPECT_EQ(error.getOrigin().line, 0);
}

TEST(Error, ComparesWithoutDescriptionOrPlace) {
  const Error error("Open", 5001, Severity::User, "one");
  EXPECT_EQ(error, Error("Open", 5001, Severity::User, "two"));
  EXPECT_NE(error, Error("Close", 5001, Severity::User, "one"));
  EXPECT_NE(error, Error("Open", 5002, Severity::User, "one"));
  EXPECT_NE(error, Error("Open", 5001, Severity::Fatal, "one"));
}

}  // namespace
}  // namespace tavrin
