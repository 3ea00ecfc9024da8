#include "core/settings.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <limits>

#include "core/text.h"

namespace tavrin {
namespace {

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
constexpr std::size_t kMaxLineLength = 259;

std::string_view skipWhiteSpace(std::string_view text) {
  return text.substr(std::min(text.find_first_not_of(kWhiteSpace), text.size()));
}

// Takes a decimal number off the front of the text.
std::optional<float> takeNumber(std::string_view& text) {
  const bool hasSign = text.starts_with('+') || text.starts_with('-');
  const std::string_view digits = text.substr(hasSign ? 1 : 0);
  if (digits.find_first_of("0123456789.") != 0) return std::nullopt;  // keeps out "inf" and "nan"

  float value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error == std::errc::invalid_argument) return std::nullopt;
  // Infinity would be written back as a word, and hide every later setting.
  if (error == std::errc::result_out_of_range && toDouble(digits) > 1) {
    value = std::numeric_limits<float>::max();
  }

  if (text.starts_with('-')) value = -value;
  text.remove_prefix(end - text.data());
  return value;
}

bool matches(const SettingChange& change, std::string_view line) {
  return contains(line, change.match == KeyMatch::WithColon ? change.key + ": " : change.key);
}

std::string lineOf(const SettingChange& change) {
  return fmt::format("{}: {}\r\n", change.key, change.value);
}

}  // namespace

Settings::Settings(std::string_view text) {
  for (text = skipWhiteSpace(text); !text.empty(); text = skipWhiteSpace(text)) {
    const std::string_view word = text.substr(0, text.find_first_of(kWhiteSpace));
    std::string_view rest = skipWhiteSpace(text.substr(word.size()));
    const std::optional<float> number = takeNumber(rest);
    if (!number) break;

    std::string line = fmt::format("{} {:.2f}", word, *number);
    if (line.size() > kMaxLineLength) break;
    mLines.push_back(std::move(line));
    text = rest;
  }
  mUnread = text;
}

std::vector<std::string> Settings::values(std::string_view key) const {
  const std::string prefix = fmt::format("{}: ", key);
  std::vector<std::string> found;
  for (const std::string& line : mLines) {
    std::string value = FileUtils::extractValue(prefix, line);
    if (!value.empty()) found.push_back(std::move(value));
  }
  return found;
}

std::optional<std::int32_t> Settings::integer(std::string_view key) const {
  const std::vector<std::string> found = values(key);
  if (found.empty()) return std::nullopt;
  return toInt(found.back());
}

std::optional<float> Settings::decimal(std::string_view key) const {
  const std::vector<std::string> found = values(key);
  if (found.empty()) return std::nullopt;
  return static_cast<float>(toDouble(found.back()));
}

std::string Settings::rewritten(std::span<const SettingChange> changes) const {
  std::string text;
  std::vector<bool> placed(changes.size());
  for (const std::string& line : mLines) {
    const auto change = std::ranges::find_if(
        changes, [&](const SettingChange& each) { return matches(each, line); });
    if (change == changes.end()) {
      text += line + "\r\n";
    } else {
      text += lineOf(*change);
      placed[change - changes.begin()] = true;
    }
  }
  for (std::size_t i = 0; i < changes.size(); ++i) {
    if (!placed[i]) text += lineOf(changes[i]);
  }
  return text + mUnread;
}

std::string FileUtils::extractValue(std::string_view prefix, std::string_view line) {
  const std::size_t start = line.find(prefix);
  if (start == std::string_view::npos) return {};
  line.remove_prefix(start + prefix.size());
  return std::string(line.substr(0, line.find("\r\n")));
}

}  // namespace tavrin
