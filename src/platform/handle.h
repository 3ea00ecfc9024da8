// One owner type for each kind of Windows resource.
#pragma once

#include <windows.h>

#include <utility>

namespace tavrin {

// Owns a value of type T and gives it to `Close` at the end. `Invalid` is the bit pattern that
// stands for no resource.
template <class T, auto Close, INT_PTR Invalid = 0>
class Unique {
 public:
  Unique() = default;
  explicit Unique(T value) noexcept : mValue(value) {}
  Unique(Unique&& other) noexcept : mValue(other.release()) {}
  Unique& operator=(Unique&& other) noexcept {
    reset(other.release());
    return *this;
  }
  ~Unique() { reset(); }

  explicit operator bool() const noexcept { return mValue != none(); }
  T get() const noexcept { return mValue; }
  T release() noexcept { return std::exchange(mValue, none()); }

  // Leaves the thread's last error alone: owners end on the way out of the failure it describes.
  void reset(T value = none()) noexcept {
    const T old = std::exchange(mValue, value);
    if (old == none()) return;
    const DWORD lastError = GetLastError();
    Close(old);
    SetLastError(lastError);
  }

  // For a function that returns the resource through an out-parameter.
  T* put() noexcept {
    reset();
    return &mValue;
  }

 private:
  static T none() noexcept { return (T)Invalid; }  // T is a pointer or an integer

  T mValue = none();
};

using Handle = Unique<HANDLE, &CloseHandle>;
using FileHandle = Unique<HANDLE, &CloseHandle, -1>;  // CreateFile fails with INVALID_HANDLE_VALUE
using Library = Unique<HMODULE, &FreeLibrary>;
using RegKey = Unique<HKEY, &RegCloseKey>;

template <class T>
using LocalMemory = Unique<T*, &LocalFree>;

}  // namespace tavrin
