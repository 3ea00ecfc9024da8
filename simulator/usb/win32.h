// What the USB side of the simulator needs around its Windows calls.
#pragma once

#include <windows.h>

#include <memory>
#include <system_error>
#include <type_traits>

namespace simulator {

template <auto Close>
struct Closer {
  void operator()(auto* resource) const { Close(resource); }
};

template <class T, auto Close>
using Owned = std::unique_ptr<std::remove_pointer_t<T>, Closer<Close>>;

using OwnedHandle = Owned<HANDLE, &CloseHandle>;

inline void check(bool succeeded, const char* action) {
  if (succeeded) return;
  throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), action);
}

}  // namespace simulator
