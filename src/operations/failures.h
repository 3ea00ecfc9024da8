// How the operations pass between a thrown Error and one that is filled.
#pragma once

#include <exception>
#include <new>
#include <string_view>

#include "core/error.h"

namespace tavrin {

inline constexpr std::string_view kHelpersComponent = "Helpers";

inline void throwIfSet(const Error& error) {
  if (error.isError()) throw Error(error);
}

// Runs the steps. If they throw, the failure goes into `error` and the result is empty.
template <class Steps>
auto attempt(Error& error, Steps steps) -> decltype(steps()) {
  try {
    return steps();
  } catch (const Error& failure) {
    error = failure;
  } catch (const std::bad_alloc&) {
    error.set(kHelpersComponent, ErrorId::OutOfMemory);
  } catch (const std::exception& failure) {
    error.set(kHelpersComponent, ErrorId::Unexpected, Severity::Retry, failure.what());
  }
  return decltype(steps())();
}

// The same for steps that use a cipher, a hash or the random source, whose failures give 65014.
template <class Steps>
auto attemptSecurely(Error& error, Steps steps) -> decltype(steps()) {
  auto translated = [&] {
    try {
      return steps();
    } catch (const Error&) {
      throw;
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const std::exception&) {
      throw Error(kHelpersComponent, ErrorId::Encryption);
    }
  };
  return attempt(error, translated);
}

}  // namespace tavrin
