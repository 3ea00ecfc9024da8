#pragma once

#include <utility>

namespace tavrin {

// Names the COM method that the calling thread is running, for error reports. Scopes nest, as a
// method may call another or be re-entered during a wait, and each thread has its own, as a
// reconnection runs Close and Open while the caller may be inside a method of the same object.
class ScopeString {
 public:
  explicit ScopeString(const char* method) noexcept : mOuter(std::exchange(sCurrent, method)) {}
  ScopeString(const ScopeString&) = delete;
  ScopeString& operator=(const ScopeString&) = delete;
  ~ScopeString() { sCurrent = mOuter; }

  // Empty outside a method.
  static const char* current() noexcept { return sCurrent; }

  // The name, which is then empty for the rest of the scope.
  static const char* take() noexcept { return std::exchange(sCurrent, ""); }

 private:
  static inline thread_local const char* sCurrent = "";

  const char* mOuter;
};

}  // namespace tavrin
