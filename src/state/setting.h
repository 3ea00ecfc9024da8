// The shapes in which the printer describes what can be adjusted.
#pragma once

#include <cstdint>

namespace tavrin {

// The values that the printer allows, both ends included.
template <class T = std::int32_t>
struct Limits {
  bool allows(double candidate) const { return candidate >= min && candidate <= max; }

  T min{};
  T max{};
};

template <class T = std::int32_t, class Limit = T>
struct Setting : Limits<Limit> {
  T value{};
};

// One T for each kind of ribbon panel.
template <class T>
struct PerPanel {
  T yellow{};
  T magenta{};
  T cyan{};
  T kResinFront{};
  T kResinBack{};
  T kDye{};
  T overlay{};
  T uvFront{};
  T uvBack{};
  T inhibit{};
  T helper{};
};

// One T for each transfer roller, in single-sided and in double-sided transfer.
template <class T>
struct PerRoller {
  T topSingle{};
  T bottomSingle{};
  T topDouble{};
  T bottomDouble{};
};

}  // namespace tavrin
