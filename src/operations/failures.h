// How the operations pass between a thrown Error and one that is filled.
#pragma once

#include <fmt/core.h>

#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <string_view>

#include "core/error.h"
#include "state/setting.h"

namespace tavrin {

inline constexpr std::string_view kHelpersComponent = "Helpers";

inline void throwIfSet(const Error& error) {
  if (error.isError()) throw Error(error);
}

// The range gate: 65008 with "<subject>: 9 - min value: 1, max value: 8." for a value outside the
// limits, which are allowed. A value that isn't given passes. Of several checks in a row, the first
// failure stands.
inline void checkInRange(std::string_view component, std::string_view subject,
                         std::optional<std::int32_t> value, std::int32_t min, std::int32_t max,
                         Error& error) {
  if (error.isError() || !value || (*value >= min && *value <= max)) return;
  error.set(component, ErrorId::InvalidArgument, Severity::Retry,
            fmt::format("{}: {} - min value: {}, max value: {}.", subject, *value, min, max));
}

template <class T>
void checkInRange(std::string_view component, std::string_view subject,
                  std::optional<std::int32_t> value, const Limits<T>& limits, Error& error) {
  checkInRange(component, subject, value, limits.min, limits.max, error);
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
