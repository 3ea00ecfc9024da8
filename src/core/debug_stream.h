// Debug output. Like DebugTrace it goes nowhere, as such texts may hold keys and pass phrases.
#pragma once

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <streambuf>

namespace tavrin {

template <class Char>
class Windbg_streambuf : public std::basic_streambuf<Char> {
  using Traits = std::char_traits<Char>;

  typename Traits::int_type overflow(typename Traits::int_type c) override {
    return Traits::not_eof(c);
  }
};

template <class Char>
class Windbg_stream : private Windbg_streambuf<Char>, public std::basic_ostream<Char> {
 public:
  Windbg_stream() : std::basic_ostream<Char>(this) {}
};

// Both return the length of the text, which need not be made only to be discarded.
template <class... Arguments>
int debugPrintf(const char* format, Arguments... arguments) {
  return std::max(_scprintf(format, arguments...), 0);
}

template <class... Arguments>
int debugPrintfW(const wchar_t* format, Arguments... arguments) {
  return std::max(_scwprintf(format, arguments...), 0);
}

inline Windbg_stream<char> debugStream;
inline Windbg_stream<wchar_t> debugStreamW;
inline Windbg_stream<wchar_t> debugErrorStreamW;

}  // namespace tavrin
