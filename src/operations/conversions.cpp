#include <array>

#include "core/text.h"
#include "operations/helpers.h"
#include "state/hex.h"

namespace tavrin {
namespace {

// The two characters after each of the first three dots.
std::array<std::int32_t, 3> versionFields(std::string_view version) {
  std::array<std::int32_t, 3> fields{};
  for (std::int32_t& field : fields) {
    const std::size_t dot = version.find('.');
    if (dot == std::string_view::npos) break;
    version.remove_prefix(dot + 1);
    field = toInt(version.substr(0, 2));
  }
  return fields;
}

}  // namespace

int Helpers::compareVersions(std::string_view a, std::string_view b) {
  const auto order = versionFields(a) <=> versionFields(b);
  if (order == 0) return 0;
  return order > 0 ? 1 : -1;
}

std::uint16_t Helpers::packPanelParams(PanelDirection direction, PanelCount count,
                                       std::int32_t offset) {
  return static_cast<std::uint16_t>((static_cast<std::uint32_t>(direction) << 15) +
                                    (static_cast<std::uint32_t>(count) << 13) + offset);
}

std::optional<Key> Helpers::convertLockKey(std::string_view text) {
  SecretString digits;
  for (const char character : text) {
    if (character != '-') digits += character;
  }
  Key key;
  if (digits.size() > 2 * key.size()) return std::nullopt;
  hexToBytes(digits, key);
  return key;
}

}  // namespace tavrin
