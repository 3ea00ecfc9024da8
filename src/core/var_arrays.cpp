// The conversions of arrays. Each family is one template; the public names pick its types.
#include <algorithm>
#include <iterator>
#include <utility>

#include "core/var_utils.h"

namespace tavrin {
namespace {

using VarUtils::getSafeArray;

// What becomes of an output VARIANT that refers to the caller's array variable.
enum class Reference { StoreThrough, Drop };

const VARIANT& targetOf(const VARIANT& variant) {
  const bool refers = variant.vt == (VT_BYREF | VT_VARIANT) && variant.pvarVal != nullptr;
  return refers ? *variant.pvarVal : variant;
}

// Whether the array that the caller's variable holds can be freed for a new one.
bool isReplaceable(const SAFEARRAY* array) {
  return array == nullptr || (array->cLocks == 0 && (array->fFeatures & FADF_FIXEDSIZE) == 0);
}

HRESULT store(SafeArray array, VARTYPE elementType, Reference reference, VARIANT& out) {
  if (const HRESULT hr = VarUtils::checkArrayReference(out, elementType); FAILED(hr)) return hr;
  // Any other reference points to something that is not an array pointer, and may be smaller.
  const bool through = reference == Reference::StoreThrough && V_ISBYREF(&out) && V_ISARRAY(&out);
  SAFEARRAY** const variable = through ? out.pparray : nullptr;
  if (variable != nullptr && !isReplaceable(*variable)) return DISP_E_ARRAYISLOCKED;
  if (!array) return E_OUTOFMEMORY;

  if (const HRESULT hr = VarUtils::setVariantArrayType(&out, elementType); FAILED(hr)) return hr;
  if (variable == nullptr) {
    out.parray = array.release();
  } else {
    out.vt |= VT_BYREF;
    out.pparray = variable;
    // Only now, so that a failure above leaves the caller's array as it was.
    if (*variable != nullptr) SafeArrayDestroy(*variable);
    *variable = array.release();
  }
  return S_OK;
}

// Hands `use` the elements of the first dimension, while they are locked.
template <class Element, class Use>
HRESULT withElements(SAFEARRAY* array, Use use) {
  if (array == nullptr) return E_UNEXPECTED;
  LONG lower = 0;
  LONG upper = 0;
  if (const HRESULT hr = SafeArrayGetUBound(array, 1, &upper); FAILED(hr)) return hr;
  if (const HRESULT hr = SafeArrayGetLBound(array, 1, &lower); FAILED(hr)) return hr;
  if (lower != 0) return E_UNEXPECTED;

  const SafeArrayData<Element> data(array);
  if (FAILED(data.status())) return data.status();
  const std::span<Element> all = data.elements();
  use(all.first(std::min<std::size_t>(all.size(), std::int64_t{upper} + 1)));
  return S_OK;
}

bool hasOneDimension(const VARIANT& in) {
  SAFEARRAY* const array = getSafeArray(in);
  return array != nullptr && SafeArrayGetDim(array) == 1;
}

template <VARTYPE... Types, class T>
HRESULT readTyped(const VARIANT& in, std::vector<T>& values) {
  if (VarUtils::isEmptyOrNull(in)) {
    values.clear();
    return S_OK;
  }
  if (!(isVariantArrayOf(in, Types) || ...) || !hasOneDimension(in)) return E_UNEXPECTED;
  return withElements<T>(getSafeArray(in), [&](std::span<T> elements) {
    values.assign(elements.begin(), elements.end());
  });
}

template <class Element, class T, class Convert>
HRESULT readConverted(const VARIANT& in, std::vector<T>& values, Convert convert) {
  return withElements<Element>(getSafeArray(in), [&](std::span<Element> elements) {
    values.clear();
    std::ranges::transform(elements, std::back_inserter(values), convert);
  });
}

template <class T, class Convert>
HRESULT readTexts(const VARIANT& in, std::vector<T>& values, Convert convert) {
  if (VarUtils::isEmptyOrNull(in)) {
    values.clear();
    return S_OK;
  }
  return isVariantArrayOf(in, VT_BSTR) ? readConverted<BSTR>(in, values, convert) : E_UNEXPECTED;
}

template <class T>
HRESULT readVariants(const VARIANT& in, std::vector<T>& values, T (*coerce)(const VARIANT&)) {
  if (!isVariantArrayOf(in, VT_VARIANT)) return DISP_E_TYPEMISMATCH;
  return hasOneDimension(in) ? readConverted<VARIANT>(in, values, coerce) : E_UNEXPECTED;
}

// The array is filled before it is stored, so that a failure leaves `out` as it was.
template <class Element, class Values, class Convert = std::identity>
HRESULT write(const Values& values, VARTYPE elementType, Reference reference, VARIANT& out,
              Convert convert = {}) {
  SafeArray array = makeSafeArray(elementType, values.size());
  if (array) {
    const SafeArrayData<Element> data(array.get());
    if (FAILED(data.status())) return data.status();
    if constexpr (std::is_same_v<Convert, std::identity>) {
      std::ranges::copy(values, data.elements().begin());
    } else {
      std::ranges::transform(values, data.elements().begin(), convert);
    }
  }
  return store(std::move(array), elementType, reference, out);
}

template <class T>
HRESULT writeTyped(std::span<const T> values, VARTYPE elementType, VARIANT* out) {
  if (out == nullptr) return E_POINTER;
  return values.empty() ? S_OK : write<T>(values, elementType, Reference::StoreThrough, *out);
}

// The value's bits, cut to size where `type` is an integer. VT_EMPTY for any type but a number.
VARIANT numberAs(VARTYPE type, std::int32_t value) {
  VARIANT result{};
  switch (type) {
    case VT_I1:
    case VT_UI1: result.bVal = static_cast<BYTE>(value); break;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL: result.iVal = static_cast<SHORT>(value); break;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT: result.lVal = value; break;
    case VT_R4: result.fltVal = static_cast<float>(value); break;
    case VT_R8:
    case VT_DATE: result.dblVal = value; break;
    default: return result;
  }
  result.vt = type;
  return result;
}

template <class T>
HRESULT writeVariants(std::span<const T> values, VARTYPE type, VARIANT* out) {
  if (out == nullptr) return E_POINTER;
  if (const HRESULT hr = VarUtils::checkArrayReference(*out, VT_VARIANT); FAILED(hr)) return hr;
  if (FAILED(VariantClear(out))) VariantInit(out);  // an [out] VARIANT may hold anything
  const HRESULT hr = write<VARIANT>(values, VT_VARIANT, Reference::Drop, *out,
                                    [&](T value) { return numberAs(type, value); });
  const bool known = type == VT_EMPTY || type == VT_NULL || numberAs(type, 0).vt == type;
  return FAILED(hr) || known || values.empty() ? hr : DISP_E_TYPEMISMATCH;
}

BSTR newBstr(const std::wstring& text) { return SysAllocString(text.c_str()); }
BSTR newBstr(const std::string& text) { return newBstr(VarUtils::StringtoWString(text)); }
BSTR newBstr(const _bstr_t& text) { return !text ? SysAllocString(L"") : SysAllocString(text); }

template <class Texts>
HRESULT writeTexts(const Texts& texts, Reference reference, VARIANT* out) try {
  if (out == nullptr) return E_POINTER;
  if (texts.empty()) return S_OK;

  const auto asBstr = [](const auto& text) {
    BSTR copy = newBstr(text);
    if (copy == nullptr) throw std::bad_alloc();
    return copy;
  };
  if ((out->vt & VT_TYPEMASK) != VT_VARIANT) {
    return write<BSTR>(texts, VT_BSTR, reference, *out, asBstr);
  }
  return write<VARIANT>(texts, VT_VARIANT, reference, *out, [&](const auto& text) {
    VARIANT element{};
    element.bstrVal = asBstr(text);
    element.vt = VT_BSTR;
    return element;
  });
} catch (const std::bad_alloc&) {
  return E_OUTOFMEMORY;
}

}  // namespace

bool isVariantArrayOf(const VARIANT& variant, VARTYPE elementType) {
  const VARIANT& target = targetOf(variant);
  return V_ISARRAY(&target) && (target.vt & VT_TYPEMASK) == elementType;
}

namespace VarUtils {

bool isEmptyOrNull(const VARIANT& variant) {
  const VARTYPE type = targetOf(variant).vt;
  return type == VT_EMPTY || type == VT_NULL;
}

SAFEARRAY* getSafeArray(const VARIANT& variant) {
  const VARIANT& target = targetOf(variant);
  if (!V_ISARRAY(&target)) return nullptr;
  if (!V_ISBYREF(&target)) return target.parray;
  return target.pparray == nullptr ? nullptr : *target.pparray;
}

const wchar_t* getText(const VARIANT& variant) {
  const VARIANT& target = targetOf(variant);
  const BSTR* text = nullptr;
  if (target.vt == VT_BSTR) text = &target.bstrVal;
  if (target.vt == (VT_BYREF | VT_BSTR)) text = target.pbstrVal;
  if (text == nullptr) return nullptr;
  return *text != nullptr ? *text : L"";
}

HRESULT checkArrayReference(const VARIANT& out, VARTYPE elementType) {
  const bool other = V_ISBYREF(&out) && V_ISARRAY(&out) && (out.vt & VT_TYPEMASK) != elementType;
  return other ? DISP_E_TYPEMISMATCH : S_OK;
}

HRESULT createVectorArray(VARIANT* out, VARTYPE elementType, std::size_t count, SAFEARRAY*& array) {
  if (out == nullptr) return E_POINTER;
  const HRESULT hr =
      store(makeSafeArray(elementType, count), elementType, Reference::StoreThrough, *out);
  if (SUCCEEDED(hr)) array = getSafeArray(*out);
  return hr;
}

HRESULT prepareVectorArray(VARIANT* out, VARTYPE elementType, std::size_t count,
                           SAFEARRAY*& array) {
  if (out == nullptr) return E_POINTER;
  if (!isEmptyOrNull(*out) && !isVariantArrayOf(*out, elementType)) return DISP_E_TYPEMISMATCH;
  array = getSafeArray(*out);
  if (array == nullptr) return createVectorArray(out, elementType, count, array);
  SAFEARRAYBOUND bound{static_cast<ULONG>(count), 0};
  return SafeArrayRedim(array, &bound);
}

HRESULT setVariantArrayType(VARIANT* out, VARTYPE elementType) {
  if (out == nullptr) return E_POINTER;
  if (const HRESULT hr = VariantClear(out); FAILED(hr)) return hr;
  out->vt = VT_ARRAY | elementType;
  out->parray = nullptr;
  return S_OK;
}

HRESULT ShortArraytoVector(const VARIANT& in, std::vector<std::int16_t>& values) {
  return readTyped<VT_I2>(in, values);
}

HRESULT LongArraytoVector(const VARIANT& in, std::vector<std::int32_t>& values) {
  return readTyped<VT_I4>(in, values);
}

HRESULT ByteArraytoVector(const VARIANT& in, std::vector<std::uint8_t>& values) {
  return readTyped<VT_UI1>(in, values);
}

HRESULT WordArraytoVector(const VARIANT& in, std::vector<std::int16_t>& values) {
  return readTyped<VT_I2, VT_UI2>(in, values);
}

HRESULT DWordArraytoVector(const VARIANT& in, std::vector<std::int32_t>& values) {
  return readTyped<VT_I4, VT_UI4>(in, values);
}

HRESULT FloatArraytoVector(const VARIANT& in, std::vector<float>& values) {
  return readTyped<VT_R4>(in, values);
}

// Alone among the readers it takes any number of dimensions, and reads along the first.
HRESULT BstrArraytoWStringVector(const VARIANT& in, std::vector<std::wstring>& values) {
  return readTexts(in, values, [](BSTR text) { return text == nullptr ? L"" : text; });
}

HRESULT BstrArraytoBstrVector(const VARIANT& in, std::vector<_bstr_t>& values) {
  if (!isEmptyOrNull(in) && !hasOneDimension(in)) return E_UNEXPECTED;
  return readTexts(in, values, [](BSTR text) { return _bstr_t(text, /*fCopy=*/true); });
}

HRESULT VariantArraytoShortVector(const VARIANT& in, std::vector<std::int16_t>& values) {
  return readVariants(in, values, VarianttoShort);
}

HRESULT VariantArraytoLongVector(const VARIANT& in, std::vector<std::int32_t>& values) {
  return readVariants(in, values, VarianttoLong);
}

HRESULT VariantArraytoByteVector(const VARIANT& in, std::vector<std::uint8_t>& values) {
  return readVariants(in, values, VarianttoByte);
}

HRESULT ShortVectortoArray(std::span<const std::int16_t> values, VARIANT* out) {
  return writeTyped(values, VT_I2, out);
}

HRESULT LongVectortoArray(std::span<const std::int32_t> values, VARIANT* out) {
  return writeTyped(values, VT_I4, out);
}

HRESULT FloatVectortoArray(std::span<const float> values, VARIANT* out) {
  return writeTyped(values, VT_R4, out);
}

HRESULT ByteVectortoArray(std::span<const std::uint8_t> values, VARIANT* out) {
  return writeTyped(values, VT_UI1, out);
}

HRESULT ByteBuffertoArray(std::span<const std::uint8_t> values, VARIANT* out) {
  return ByteVectortoArray(values, out);
}

HRESULT ShortVectortoVariantArray(std::span<const std::int16_t> values, VARTYPE type,
                                  VARIANT* out) {
  return writeVariants(values, type, out);
}

HRESULT LongVectortoVariantArray(std::span<const std::int32_t> values, VARTYPE type, VARIANT* out) {
  return writeVariants(values, type, out);
}

HRESULT ByteVectortoVariantArray(std::span<const std::uint8_t> values, VARTYPE type, VARIANT* out) {
  return writeVariants(values, type, out);
}

HRESULT WStringVectortoVariant(std::span<const std::wstring> texts, VARIANT* out) {
  return writeTexts(texts, Reference::Drop, out);
}

HRESULT StringVectortoVariant(std::span<const std::string> texts, VARIANT* out) {
  return writeTexts(texts, Reference::Drop, out);
}

HRESULT WStringListtoVariant(const std::list<std::wstring>& texts, VARIANT* out) {
  return writeTexts(texts, Reference::StoreThrough, out);
}

HRESULT BstrVectortoVariant(std::span<const _bstr_t> texts, VARIANT* out) {
  return writeTexts(texts, Reference::StoreThrough, out);
}

}  // namespace VarUtils
}  // namespace tavrin
