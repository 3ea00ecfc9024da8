// What each encoding type lets onto a magnetic stripe.
#include <fmt/core.h>

#include "com/com_class.h"
#include "com/job/card_job.h"
#include "core/text.h"
#include "core/var_utils.h"

namespace tavrin {
namespace {

struct TrackRule {
  size_t maxLength;
  std::string_view characters = {};  // any, when empty
  bool upperCased = false;
};
using TrackRules = std::array<TrackRule, 3>;

// The last, which is the end sentinel, is allowed on the third AAMVA track only.
constexpr std::string_view kAlphanumeric =
    " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\"!#$%'()*+,-./;:<@>=^][&_?";
constexpr std::string_view kNumeric = "0123456789:;<=>";

constexpr TrackRules kIso = {{
    {76, kAlphanumeric.substr(0, kAlphanumeric.size() - 1), true},
    {37, kNumeric},
    {104, kNumeric},
}};
constexpr TrackRules kAamva = {{
    {79, " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789$()-./^", true},
    {37, "0123456789="},
    {79, kAlphanumeric, true},
}};
constexpr TrackRules kJis = {{{69}, {37}, {104}}};
constexpr TrackRules kUnchecked = {{{SIZE_MAX}, {SIZE_MAX}, {SIZE_MAX}}};

const TrackRules& rulesOf(MagEncodingType type) {
  switch (type) {
    case MagEncodingType::ISO: return kIso;
    case MagEncodingType::AAMVA: return kAamva;
    case MagEncodingType::JIS: return kJis;
    default: return kUnchecked;
  }
}

bool isValidCharSet(std::string_view text, std::string_view characters) {
  return characters.empty() || text.find_first_not_of(characters) == std::string_view::npos;
}

}  // namespace

TrackData convertTrackData(JobVariables& jobVars, const std::array<const wchar_t*, 3>& tracks) {
  const TrackRules& rules = rulesOf(jobVars.magEncodingType);
  TrackData data;
  // Every length is checked before any character.
  for (size_t i = 0; i < data.size(); ++i) {
    data[i] = VarUtils::WStringtoString(tracks[i]);
    if (rules[i].upperCased) data[i] = toUpper(data[i]);
    if (data[i].size() > rules[i].maxLength) {
      throwInvalidArgument(
          fmt::format("Track {} data length ({}) is invalid.", i + 1, data[i].size()));
    }
  }
  for (size_t i = 0; i < data.size(); ++i) {
    // Narrowing would put another character on the card.
    if (!VarUtils::fitsInBytes(tracks[i]) || !isValidCharSet(data[i], rules[i].characters)) {
      throwInvalidArgument(fmt::format("Track {} data is invalid.", i + 1));
    }
  }
  if (jobVars.magEncodingType == MagEncodingType::JIS) jobVars.magCoercivity = MagCoercivity::LowCo;
  return data;
}

}  // namespace tavrin
