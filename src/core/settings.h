// The text of Configuration.txt: one "Key: number" a line.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

// Which lines a new setting replaces: those that contain "Key: ", or all that contain "Key".
enum class KeyMatch { WithColon, Anywhere };

struct SettingChange {
  std::string key;
  std::string value;
  KeyMatch match = KeyMatch::WithColon;
};

class Settings {
 public:
  // Reads pairs of a word and a number, however they are laid out, until one doesn't fit.
  explicit Settings(std::string_view text = {});

  // One for each pair. Numbers pass through a float and get two decimals, as in "TCPPort: 9100.00".
  const std::vector<std::string>& lines() const { return mLines; }

  // The values of all lines that contain "Key: ", in order.
  std::vector<std::string> values(std::string_view key) const;

  // The last of those; an integer drops the fraction.
  std::optional<std::int32_t> integer(std::string_view key) const;
  std::optional<float> decimal(std::string_view key) const;

  // The text with each change in place of the lines that it matches, or else after all lines.
  // What couldn't be read follows as it stood.
  std::string rewritten(std::span<const SettingChange> changes) const;

 private:
  std::vector<std::string> mLines;
  std::string mUnread;
};

namespace FileUtils {

// What follows the prefix in the line, up to a CR LF. Empty when the prefix doesn't occur.
std::string extractValue(std::string_view prefix, std::string_view line);

}  // namespace FileUtils
}  // namespace tavrin
