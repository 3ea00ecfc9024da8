#include "state/job_variables.h"

#include <algorithm>
#include <utility>

namespace tavrin {

void JobVariables::Reset() {
  JobSettings defaults;
  for (std::size_t track = 0; track < magTracks.size(); ++track) {
    defaults.magTracks[track].encodingType = magTracks[track].encodingType;
  }
  static_cast<JobSettings&>(*this) = std::move(defaults);
}

std::vector<std::string> JobVariables::cardValues() const {
  std::vector<std::string> names;
  for (const AvailableCard& card : availableCards) {
    if (!card.description.empty()) names.push_back(card.description);
  }
  return names;
}

const AvailableCard* JobVariables::findCard(std::string_view name) const {
  const auto card = std::ranges::find(availableCards, name, &AvailableCard::description);
  return name.empty() || card == availableCards.end() ? nullptr : &*card;
}

const AvailableCard* JobVariables::findCard(std::int32_t type) const {
  const auto card = std::ranges::find(availableCards, type, &AvailableCard::type);
  return card == availableCards.end() ? nullptr : &*card;
}

}  // namespace tavrin
