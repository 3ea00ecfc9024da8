#pragma once

namespace tavrin {

// Marks a place where a failure is dropped on purpose. It writes nothing anywhere: the values near
// such places include keys and pass phrases.
template <class... Arguments>
constexpr void DebugTrace(const char* /*format*/, const Arguments&... /*arguments*/) noexcept {}

}  // namespace tavrin
