/*
 * Checks how a text of keys and numbers is parsed, looked up and rewritten. Parsing stops at the
 * first pair that does not fit, and rewriting puts the unread rest back verbatim.
 */
#include "core/settings.h"

#include <gmock/gmock.h>

namespace tavrin {
namespace {

using testing::ElementsAre;

TEST(Settings, ReadsPairsUntilOneDoesNotFit) {
  // Values pass through single precision, so 16777217 becomes 16777216 and 1e50 is clamped to the
  // largest float. "10ms" gives 10, then stops, because "b" is no number for the key "ms".
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"", {}},
      {"TCPPort: 9100\r\nSPM: 1\r\n", {"TCPPort: 9100.00", "SPM: 1.00"}},
      {"  TCPPort:\n\n9100 SPM:\t1", {"TCPPort: 9100.00", "SPM: 1.00"}},
      {"a +1.5 b -.25 c 3e2 d 2.999", {"a 1.50", "b -0.25", "c 300.00", "d 3.00"}},
      {"a 16777216 b 16777217", {"a 16777216.00", "b 16777216.00"}},
      {"a 1e50 b 1e-60", {"a 340282346638528859811704183484516925440.00", "b 0.00"}},
      {"a 1\r\ntwo words\r\nb 2\r\n", {"a 1.00"}},
      {"a 10ms\r\nb 2\r\n", {"a 10.00"}},
      {"a 1 b", {"a 1.00"}},
      {"Level: Info", {}},
      {"a +-1", {}},
      {"a .", {}},
      {"a 1 " + std::string(260, 'w') + " 2 b 3", {"a 1.00"}},
  };
  for (const auto& [text, lines] : cases) EXPECT_EQ(Settings(text).lines(), lines) << text;
}

TEST(Settings, TheLastLineOfAKeyWins) {
  // A lookup matches the end of a key up to its colon: "Port" finds TCPPort, while "TCP" and the
  // colonless SPM find nothing.
  const Settings settings("TCPPort: 9200\r\nTimeout: 2.75\r\nTCPPort: 9300\r\nSPM 1\r\n");
  EXPECT_THAT(settings.values("TCPPort"), ElementsAre("9200.00", "9300.00"));
  EXPECT_EQ(settings.integer("TCPPort"), 9300);
  EXPECT_EQ(settings.integer("Port"), 9300);
  EXPECT_EQ(settings.integer("Timeout"), 2);
  EXPECT_EQ(settings.decimal("Timeout"), 2.75F);
  EXPECT_EQ(settings.integer("SPM"), std::nullopt);
  EXPECT_EQ(settings.decimal("TCP"), std::nullopt);
}

TEST(Settings, ChangesStandWhereTheirKeysStoodOrElseAtTheEnd) {
  // Unmatched changes are appended in the order given, so C comes before A.
  const struct {
    std::string before;
    std::vector<SettingChange> changes;
    std::string after;
  } cases[] = {
      {"", {{"A", "6"}}, "A: 6\r\n"},
      {"A: 1 B: 2 A: 3", {{"A", "6"}}, "A: 6\r\nB: 2.00\r\nA: 6\r\n"},
      {"B: 2\n", {{"C", "7"}, {"B", "6"}, {"A", "5"}}, "B: 6\r\nC: 7\r\nA: 5\r\n"},
      {"Port2: 1", {{"Port", "6"}}, "Port2: 1.00\r\nPort: 6\r\n"},
      {"Port2: 1", {{"Port", "6", KeyMatch::Anywhere}}, "Port: 6\r\n"},
  };
  for (const auto& [before, changes, after] : cases) {
    EXPECT_EQ(Settings(before).rewritten(changes), after);
  }
}

TEST(Settings, KeepsWhatFollowsAMalformedLineBehindTheNewLines) {
  const SettingChange changes[] = {{"B", "6"}};
  // The note ends the parsing, so the old B behind it is neither replaced nor read. The new B goes
  // before the note, where a second rewriting finds it and adds nothing.
  const std::string once = Settings("A: 1\r\n# a note\nB: 2\r\nC:  3").rewritten(changes);
  EXPECT_EQ(once, "A: 1.00\r\nB: 6\r\n# a note\nB: 2\r\nC:  3");
  EXPECT_EQ(Settings(once).integer("B"), 6);
  EXPECT_EQ(Settings(once).rewritten(changes), once);
}

TEST(Settings, AValueEndsWithItsLine) {
  EXPECT_EQ(FileUtils::extractValue("B: ", "A: 1\r\nB: 2\r\nB: 3"), "2");
}

}  // namespace
}  // namespace tavrin
