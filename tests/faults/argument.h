// The values that a careless or hostile caller can pass for a parameter of the type library.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "system/library.h"

namespace tavrin::test {

// One argument of one call, with whatever it points to or is given.
struct Argument {
  Argument() = default;
  Argument(const Argument&) = delete;
  Argument& operator=(const Argument&) = delete;
  ~Argument();

  // As DispCallFunc takes them. The value owns nothing.
  VARTYPE type = VT_EMPTY;
  VARIANT value{};

  VARIANT owned{};
  VARIANT referenced{};  // what `owned` refers to, if anything
};

struct Choice {
  std::string label;
  std::function<void(Argument&)> fill;
};

struct Parameter {
  bool isPointer = false;
  Choice plausible;         // gets past the checks where it can, so that the others are reached
  std::vector<Choice> odd;  // for a pointer or a BSTR, null comes first
};

// Throws for a type that it has no values for, so that no member goes untried.
Parameter describeParameter(std::string name, const TYPEDESC& type);

}  // namespace tavrin::test
