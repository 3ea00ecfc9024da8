// Owners for the values of OLE Automation. A BSTR's owner is _bstr_t and a VARIANT's _variant_t.
#pragma once

#include <windows.h>

#include <comdef.h>

#include <span>

#include "platform/handle.h"

namespace tavrin {

using SafeArray = Unique<SAFEARRAY*, &SafeArrayDestroy>;

// A one-dimensional array with lower bound 0 and zeroed elements; none when memory is short.
SafeArray makeSafeArray(VARTYPE elementType, std::size_t count);

// Keeps an array's data locked for a scope.
template <class T>
class SafeArrayData {
 public:
  explicit SafeArrayData(SAFEARRAY* array) {
    // A caller's VARIANT may name one type and hold an array of another.
    if (array == nullptr || array->cbElements != sizeof(T)) return;
    mStatus = SafeArrayLock(array);
    if (SUCCEEDED(mStatus)) mLocked.reset(array);
  }

  HRESULT status() const { return mStatus; }

  // Those of all dimensions, in storage order; none unless the lock was had.
  std::span<T> elements() const {
    const SAFEARRAY* array = mLocked.get();
    if (array == nullptr || array->pvData == nullptr) return {};
    std::size_t count = 1;
    for (const auto& bound : std::span(array->rgsabound, array->cDims)) count *= bound.cElements;
    return {static_cast<T*>(array->pvData), count};
  }

 private:
  HRESULT mStatus = E_UNEXPECTED;
  Unique<SAFEARRAY*, &SafeArrayUnlock> mLocked;
};

}  // namespace tavrin
