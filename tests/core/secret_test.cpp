/*
 * Checks that a key holds exactly sixteen bytes, zero-filled when given fewer, and wipes them on
 * destruction, and that a secret string survives aliasing.
 */
#include "core/secret.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/text.h"

namespace tavrin {
namespace {

TEST(Key, LeavesZerosBehind) {
  alignas(Key) std::uint8_t memory[sizeof(Key)];
  // Placing the key in a plain byte array keeps its memory readable after the destructor has run.
  Key* key = std::construct_at(reinterpret_cast<Key*>(memory), asBytes("0123456789abcdef"));
  ASSERT_EQ(asText(memory), "0123456789abcdef");
  std::destroy_at(key);
  EXPECT_THAT(memory, testing::Each(0));
}

TEST(Key, TakesSixteenBytesHoweverManyAreGiven) {
  EXPECT_EQ(toSecretHex(Key(asBytes("\xA5\x0F"))).view(), "A50F0000000000000000000000000000");
  EXPECT_EQ(asText(Key(asBytes("0123456789abcdefgh"))), "0123456789abcdef");
  EXPECT_TRUE(Key().isZero());
  EXPECT_FALSE(Key(asBytes("a")).isZero());
}

TEST(SecretString, CanBeAssignedAPartOfItself) {
  SecretString text("pass phrase");
  text = text.view().substr(5);
  EXPECT_EQ(text.view(), "phrase");
}

}  // namespace
}  // namespace tavrin
