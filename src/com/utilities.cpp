#include "com/utilities.h"

#include "core/var_utils.h"

namespace tavrin {
namespace {

using namespace VarUtils;

// The input is read whole before the output is touched, since a script may pass one variable twice.
template <class Element>
std::vector<Element> read(HRESULT (*reader)(const VARIANT&, std::vector<Element>&),
                          const VARIANT& in) {
  std::vector<Element> values;
  throwIfFailed(reader(in, values));
  return values;
}

}  // namespace

HRESULT CUtilities::BytePtrToVariantArray(unsigned char* byteArray, LONG byteCount,
                                          VARIANT* varArray) {
  return guarded("BytePtrToVariantArray", [&] {
    requireArgument(byteArray != nullptr && byteCount > 0 && varArray != nullptr);
    requireArgument(V_VT(varArray) == VT_EMPTY || V_ISBYREF(varArray));
    throwIfFailed(checkArrayReference(*varArray, VT_UI1));
    VariantInit(varArray);  // a reference that is left is dropped, not written through
    throwIfFailed(ByteBuffertoArray({byteArray, static_cast<size_t>(byteCount)}, varArray));
  });
}

HRESULT CUtilities::VariantArrayToIntArray(VARIANT varArray, VARIANT* intArray) {
  return guarded("VariantArrayToIntArray", [&] {
    throwIfFailed(ShortVectortoArray(read(VariantArraytoShortVector, varArray), intArray));
  });
}

HRESULT CUtilities::VariantArrayToLongArray(VARIANT varArray, VARIANT* longArray) {
  return guarded("VariantArrayToLongArray", [&] {
    throwIfFailed(LongVectortoArray(read(VariantArraytoLongVector, varArray), longArray));
  });
}

HRESULT CUtilities::VariantArrayToByteArray(VARIANT varArray, VARIANT* byteArray) {
  return guarded("VariantArrayToByteArray", [&] {
    throwIfFailed(ByteVectortoArray(read(VariantArraytoByteVector, varArray), byteArray));
  });
}

HRESULT CUtilities::IntArrayToVariantArray(VARIANT intArray, VARIANT* varArray) {
  return guarded("IntArrayToVariantArray", [&] {
    throwIfFailed(ShortVectortoVariantArray(read(ShortArraytoVector, intArray), VT_I2, varArray));
  });
}

HRESULT CUtilities::LongArrayToVariantArray(VARIANT longArray, VARIANT* varArray) {
  return guarded("LongArrayToVariantArray", [&] {
    throwIfFailed(LongVectortoVariantArray(read(LongArraytoVector, longArray), VT_I4, varArray));
  });
}

HRESULT CUtilities::ByteArrayToVariantArray(VARIANT byteArray, VARIANT* varArray) {
  return guarded("ByteArrayToVariantArray", [&] {
    throwIfFailed(ByteVectortoVariantArray(read(ByteArraytoVector, byteArray), VT_UI1, varArray));
  });
}

}  // namespace tavrin
