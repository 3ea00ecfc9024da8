// Conversions between the values of the COM boundary and the library's strings and vectors.
#pragma once

#include <cstdint>
#include <list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/secret.h"
#include "platform/automation.h"

namespace tavrin {

constexpr bool toBool(VARIANT_BOOL value) { return value != VARIANT_FALSE; }
constexpr VARIANT_BOOL toVariantBool(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

// A null BSTR is an empty one.
constexpr bool hasText(const wchar_t* text) { return text != nullptr && *text != L'\0'; }

// True for such an array held by value, by reference, or in a VARIANT that this one refers to.
bool isVariantArrayOf(const VARIANT& variant, VARTYPE elementType);

namespace VarUtils {

// These go by code unit and know no code page: narrowing keeps the low 8 bits and widening extends
// the sign. Lock names are made this way, so every process must do the same.
std::string WStringtoString(std::wstring_view text);
std::string WStringtoString(const wchar_t* text);   // null, as in an empty BSTR, gives ""
SecretString WStringtoSecret(const wchar_t* text);  // likewise, and leaves no copy behind
std::wstring StringtoWString(std::string_view text);
// Each byte as the character of the same value, U+0000 to U+00FF, so that narrowing gives back
// every byte. For the texts that a caller may hand back to the printer, whose documents hold UTF-8.
std::wstring BytestoWString(std::string_view text);
// Whether narrowing keeps every character, none being beyond U+00FF. Null, as an empty BSTR, does.
bool fitsInBytes(const wchar_t* text);
// Whether narrowing gives the byte that the character stands for in a name that the printer
// listed: U+0000 to U+00FF, or U+FF80 to U+FFFF for 0x80 to 0xFF, as earlier releases widened the
// bytes of a listing, and as callers may have kept a name since.
constexpr bool standsForByte(wchar_t c) { return c <= 0xFF || c >= 0xFF80; }

// A new BSTR of the text up to its first zero, never a null one; Detach() hands it to a caller.
// Narrow text is taken to be in the ANSI code page. Both throw _com_error.
_bstr_t StringtoBstr(std::string_view text);
_bstr_t WStringtoBstr(std::wstring_view text);

// These take the BSTR over and leave null in its place, so they are not for [in] arguments.
_bstr_t attachBstr(BSTR& text);
std::wstring BstrtoWString(BSTR& text);
std::string BstrtoString(BSTR& text);

// The number at the start of a text. No number, and a VARIANT that holds no text, read as 0.
double WStringtoDouble(const wchar_t* text);
double VarianttoDouble(const VARIANT& variant);
CY VarianttoCurrency(const VARIANT& variant);

// Coerced by the platform, whose refusal is thrown as _com_error.
std::int16_t VarianttoShort(const VARIANT& variant);
std::int32_t VarianttoLong(const VARIANT& variant);
std::uint8_t VarianttoByte(const VARIANT& variant);

bool isEmptyOrNull(const VARIANT& variant);
SAFEARRAY* getSafeArray(const VARIANT& variant);  // null when it holds no array
// The text of a BSTR held by value, by reference, or in a VARIANT that this one refers to, as a
// script passes its variable. Null when it holds no text; a null BSTR is an empty text.
const wchar_t* getText(const VARIANT& variant);

// DISP_E_TYPEMISMATCH if `out` refers to an array variable of another element type. Every writer
// refuses one, leaving it as it is: the caller looks only at its variable, so an array handed out
// by value instead would never reach it.
HRESULT checkArrayReference(const VARIANT& out, VARTYPE elementType);

// Puts a new array into `out`, which owns it. Only a VT_BYREF | VT_ARRAY VARIANT receives it
// through its reference, and one that holds a fixed or locked array gives DISP_E_ARRAYISLOCKED;
// any other reference is dropped.
HRESULT createVectorArray(VARIANT* out, VARTYPE elementType, std::size_t count, SAFEARRAY*& array);
// Likewise for an empty VARIANT, but resizes an array of that type and refuses anything else.
HRESULT prepareVectorArray(VARIANT* out, VARTYPE elementType, std::size_t count, SAFEARRAY*& array);
// Clears `out` and gives it the type of an array, without one yet.
HRESULT setVariantArrayType(VARIANT* out, VARTYPE elementType);

// Every reader wants one dimension with lower bound 0, and answers E_UNEXPECTED otherwise.

// From a typed array. An empty or null VARIANT gives no values, any other type E_UNEXPECTED.
HRESULT ShortArraytoVector(const VARIANT& in, std::vector<std::int16_t>& values);
HRESULT LongArraytoVector(const VARIANT& in, std::vector<std::int32_t>& values);
HRESULT ByteArraytoVector(const VARIANT& in, std::vector<std::uint8_t>& values);
HRESULT WordArraytoVector(const VARIANT& in, std::vector<std::int16_t>& values);
HRESULT DWordArraytoVector(const VARIANT& in, std::vector<std::int32_t>& values);
HRESULT FloatArraytoVector(const VARIANT& in, std::vector<float>& values);
HRESULT BstrArraytoWStringVector(const VARIANT& in, std::vector<std::wstring>& values);
HRESULT BstrArraytoBstrVector(const VARIANT& in, std::vector<_bstr_t>& values);

// From an array of VARIANT, as scripts hold them. Anything else gives DISP_E_TYPEMISMATCH; an
// element that can't be coerced throws _com_error.
HRESULT VariantArraytoShortVector(const VARIANT& in, std::vector<std::int16_t>& values);
HRESULT VariantArraytoLongVector(const VARIANT& in, std::vector<std::int32_t>& values);
HRESULT VariantArraytoByteVector(const VARIANT& in, std::vector<std::uint8_t>& values);

// Every writer answers a null `out` with E_POINTER.

// To a typed array, stored as createVectorArray does. No values leave `out` as it is.
HRESULT ShortVectortoArray(std::span<const std::int16_t> values, VARIANT* out);
HRESULT LongVectortoArray(std::span<const std::int32_t> values, VARIANT* out);
HRESULT FloatVectortoArray(std::span<const float> values, VARIANT* out);
HRESULT ByteVectortoArray(std::span<const std::uint8_t> values, VARIANT* out);
HRESULT ByteBuffertoArray(std::span<const std::uint8_t> values, VARIANT* out);

// To an array of VARIANT with elements of `type`, stored by value. No values give an empty array.
HRESULT ShortVectortoVariantArray(std::span<const std::int16_t> values, VARTYPE type, VARIANT* out);
HRESULT LongVectortoVariantArray(std::span<const std::int32_t> values, VARTYPE type, VARIANT* out);
HRESULT ByteVectortoVariantArray(std::span<const std::uint8_t> values, VARTYPE type, VARIANT* out);

// To an array of BSTR, or of VARIANT when that is the base type of `out`. No texts leave `out` as
// it is. The first two store by value, the others as createVectorArray does.
HRESULT WStringVectortoVariant(std::span<const std::wstring> texts, VARIANT* out);
HRESULT StringVectortoVariant(std::span<const std::string> texts, VARIANT* out);  // by code unit
HRESULT WStringListtoVariant(const std::list<std::wstring>& texts, VARIANT* out);
HRESULT BstrVectortoVariant(std::span<const _bstr_t> texts, VARIANT* out);

}  // namespace VarUtils
}  // namespace tavrin
