// Runs a function when its scope ends, however it ends.
#pragma once

#include <utility>

namespace tavrin {

// The function must not throw.
template <class Function>
class ScopeExit {
 public:
  explicit ScopeExit(Function function) : mFunction(std::move(function)) {}
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;
  ~ScopeExit() { mFunction(); }

 private:
  Function mFunction;
};

}  // namespace tavrin
