#pragma once

#include <mutex>
#include <utility>

namespace tavrin {

// A value that several threads read and replace, for types too large for std::atomic.
template <class T>
class Guarded {
 public:
  T get() const {
    const std::scoped_lock lock(mMutex);
    return mValue;
  }

  void set(T value) {
    const std::scoped_lock lock(mMutex);
    mValue = std::move(value);
  }

 private:
  mutable std::mutex mMutex;
  T mValue{};
};

}  // namespace tavrin
