// The library as a caller meets it: the registered DLL and its generated header, and nothing else.
// Every test here runs in a single-threaded apartment, with the DLL registered.
#pragma once

#include <windows.h>

#include <TavrinPrinter.h>
#include <comdef.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <wrl/client.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace tavrin::test {

using Microsoft::WRL::ComPtr;
using Bytes = std::vector<std::uint8_t>;
using Texts = std::vector<std::string>;

std::filesystem::path libraryPath();

template <class Interface>
ComPtr<Interface> create(REFCLSID clsid) {
  ComPtr<Interface> object;
  const HRESULT result =
      CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&object));
  if (FAILED(result)) throw std::runtime_error("CoCreateInstance: " + std::to_string(result));
  return object;
}

// How a call ended: "S_OK", or the HRESULT and the thread's error text, as in
// "0x8004FDE9 Open Failed (65001) - SDK: Device not open.\r\n". Takes the error information.
std::string outcome(HRESULT result);

// For EXPECT_TRUE and ASSERT_TRUE; shows the outcome of a failure.
testing::AssertionResult ok(HRESULT result);

// The outcome of a member that failed with an error id and this text after the standard prefix.
std::string failure(const char* member, std::int32_t id, const std::string& text);

// The outcomes that most members share.
std::string notOpen(const char* member);
std::string invalidArgument(const char* member, const std::string& text = "");  // or the table's
std::string invalidDevice(const char* member);
std::string reservedElsewhere(const char* member);
std::string noData(const char* member);

// The HRESULT of an error id, where its text doesn't matter.
constexpr HRESULT refusal(std::int32_t id) {
  return MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, id);
}

// A value outside its enumeration, which a caller can pass though the compiler frowns on it.
template <class Enum>
Enum unlisted(int value) {
  return static_cast<Enum>(value);
}

// Receives a BSTR: `member(&text)`, then `text.str()`. Characters are shown as UTF-8.
class OutText {
 public:
  BSTR* operator&() { return mText.GetAddress(); }
  std::string str() const;

 private:
  _bstr_t mText;
};

std::string narrow(const wchar_t* text);

_variant_t byteArray(std::span<const std::uint8_t> bytes);
_variant_t variantArray(const std::vector<_variant_t>& elements);  // as a script holds one
// A reference to the caller's array variable, as a compiled Basic program passes one: it looks for
// the result there and nowhere else.
VARIANT referenceTo(VARIANT& variable);
// A reference to the caller's variable, as a script passes one: VT_BYREF | VT_VARIANT.
VARIANT variableOf(VARIANT& variable);
Bytes bytesOf(const VARIANT& array);
Texts textsOf(const VARIANT& array);  // of BSTR or of VARIANT; none for an empty VARIANT

// Calls a member by name, as a script does. A failure leaves its text for `outcome`.
HRESULT invoke(IDispatch* object, const wchar_t* member, WORD kind,
               std::vector<_variant_t> arguments = {}, VARIANT* result = nullptr);

}  // namespace tavrin::test
