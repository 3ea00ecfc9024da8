// The conversions of single texts and numbers.
#include <algorithm>
#include <utility>

#include "core/text.h"
#include "core/var_utils.h"

namespace tavrin::VarUtils {
namespace {

std::wstring_view viewOf(const wchar_t* text) { return text == nullptr ? L"" : text; }

_variant_t coerced(const VARIANT& variant, VARTYPE type) {
  _variant_t result;
  _com_util::CheckError(VariantChangeType(&result, const_cast<VARIANT*>(&variant), 0, type));
  return result;
}

}  // namespace

std::string WStringtoString(std::wstring_view text) {
  std::string result(text.size(), ' ');
  std::ranges::transform(text, result.begin(), [](wchar_t c) { return static_cast<char>(c); });
  return result;
}

std::string WStringtoString(const wchar_t* text) { return WStringtoString(viewOf(text)); }

SecretString WStringtoSecret(const wchar_t* text) {
  SecretString result;
  for (const wchar_t c : viewOf(text)) result += static_cast<char>(c);
  return result;
}

std::wstring StringtoWString(std::string_view text) {
  std::wstring result(text.size(), L' ');
  std::ranges::transform(text, result.begin(), [](char c) { return static_cast<wchar_t>(c); });
  return result;
}

std::wstring BytestoWString(std::string_view text) {
  const std::span<const std::uint8_t> bytes = asBytes(text);
  return {bytes.begin(), bytes.end()};
}

bool fitsInBytes(const wchar_t* text) {
  return std::ranges::all_of(viewOf(text), [](wchar_t c) { return c <= 0xFF; });
}

_bstr_t StringtoBstr(std::string_view text) { return std::string(text).c_str(); }

_bstr_t WStringtoBstr(std::wstring_view text) { return std::wstring(text).c_str(); }

_bstr_t attachBstr(BSTR& text) { return {std::exchange(text, nullptr), /*fCopy=*/false}; }

std::wstring BstrtoWString(BSTR& text) { return std::wstring(viewOf(attachBstr(text))); }

std::string BstrtoString(BSTR& text) { return WStringtoString(BstrtoWString(text)); }

double WStringtoDouble(const wchar_t* text) {
  // A number ends at the first character beyond ASCII, whose low byte might pass for a digit.
  const std::wstring_view whole = viewOf(text);
  const auto end = std::ranges::find_if(whole, [](wchar_t c) { return c > 0x7F; });
  return toDouble(WStringtoString(std::wstring_view(whole.begin(), end)));
}

double VarianttoDouble(const VARIANT& variant) {
  return variant.vt == VT_BSTR ? WStringtoDouble(variant.bstrVal) : 0;
}

CY VarianttoCurrency(const VARIANT& variant) {
  CY result{};
  return SUCCEEDED(VarCyFromR8(VarianttoDouble(variant), &result)) ? result : CY{};
}

std::int16_t VarianttoShort(const VARIANT& variant) { return coerced(variant, VT_I2).iVal; }
std::int32_t VarianttoLong(const VARIANT& variant) { return coerced(variant, VT_I4).lVal; }
std::uint8_t VarianttoByte(const VARIANT& variant) { return coerced(variant, VT_UI1).bVal; }

}  // namespace tavrin::VarUtils
