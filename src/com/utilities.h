// The Utilities object: array conversions for scripting callers.
#pragma once

#include "com/com_class.h"

namespace tavrin {

class CUtilities final : public ComClass<IUtilities> {
 public:
  CUtilities() : ComClass(CLSID_Utilities) {}

  STDMETHODIMP BytePtrToVariantArray(unsigned char* byteArray, LONG byteCount,
                                     VARIANT* varArray) override;
  STDMETHODIMP VariantArrayToIntArray(VARIANT varArray, VARIANT* intArray) override;
  STDMETHODIMP VariantArrayToLongArray(VARIANT varArray, VARIANT* longArray) override;
  STDMETHODIMP IntArrayToVariantArray(VARIANT intArray, VARIANT* varArray) override;
  STDMETHODIMP LongArrayToVariantArray(VARIANT longArray, VARIANT* varArray) override;
  STDMETHODIMP ByteArrayToVariantArray(VARIANT byteArray, VARIANT* varArray) override;
  STDMETHODIMP VariantArrayToByteArray(VARIANT varArray, VARIANT* byteArray) override;
};

}  // namespace tavrin
