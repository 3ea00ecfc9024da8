#include "system/library.h"

#include <fmt/core.h>

#include <algorithm>

#include "platform/automation.h"
#include "platform/module.h"

namespace tavrin::test {
namespace {

class RegisteredLibrary : public testing::Environment {
  void SetUp() override {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    const Library library(LoadLibraryW(libraryPath().c_str()));
    ASSERT_TRUE(library);
    void* entry = reinterpret_cast<void*>(GetProcAddress(library.get(), "DllRegisterServer"));
    ASSERT_EQ(reinterpret_cast<HRESULT (*)()>(entry)(), S_OK);
    // Every Job has a window. Without one that stays, Wine starts a desktop process for each.
    CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  }
  void TearDown() override { CoUninitialize(); }
};

const auto* const kEnvironment = testing::AddGlobalTestEnvironment(new RegisteredLibrary);

template <class Element>
_variant_t arrayOf(VARTYPE type, size_t count, auto fill) {
  SafeArray array = makeSafeArray(type, count);
  fill(SafeArrayData<Element>(array.get()).elements());
  _variant_t result;
  V_VT(&result) = VT_ARRAY | type;
  V_ARRAY(&result) = array.release();
  return result;
}

}  // namespace

std::filesystem::path libraryPath() {
  return std::filesystem::path(modulePath(nullptr)).replace_filename("TavrinPrinter.dll");
}

std::string outcome(HRESULT result) {
  ComPtr<IErrorInfo> info;
  OutText text;
  if (GetErrorInfo(0, &info) == S_OK) info->GetDescription(&text);
  return result == S_OK ? "S_OK"
                        : fmt::format("0x{:08X} {}", static_cast<ULONG>(result), text.str());
}

testing::AssertionResult ok(HRESULT result) {
  return testing::AssertionResult(result == S_OK) << outcome(result);
}

std::string failure(const char* member, std::int32_t id, const std::string& text) {
  return fmt::format("0x8004{:04X} {} Failed ({}) - {}", id, member, id, text);
}

std::string notOpen(const char* member) {
  return failure(member, 65001, "SDK: Device not open.\r\n");
}

std::string invalidArgument(const char* member, const std::string& text) {
  return failure(member, 65008, text.empty() ? "SDK: Invalid argument.\r\n" : text);
}

std::string invalidDevice(const char* member) {
  return failure(member, 65019, "SDK: Invalid device for requested operation.\r\n");
}

std::string reservedElsewhere(const char* member) {
  return failure(member, 65018, "SDK: Device in session with another host.\r\n");
}

std::string noData(const char* member) {
  return failure(member, 65007, "SDK: Insufficient data received from device.\r\n");
}

std::string OutText::str() const { return narrow(mText); }

std::string narrow(const wchar_t* text) {
  if (text == nullptr) return {};
  std::string result(WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), static_cast<int>(result.size()), nullptr,
                      nullptr);
  result.pop_back();
  return result;
}

_variant_t byteArray(std::span<const std::uint8_t> bytes) {
  return arrayOf<std::uint8_t>(VT_UI1, bytes.size(),
                               [&](auto target) { std::ranges::copy(bytes, target.begin()); });
}

_variant_t variantArray(const std::vector<_variant_t>& elements) {
  return arrayOf<VARIANT>(VT_VARIANT, elements.size(), [&](auto target) {
    for (size_t i = 0; i < elements.size(); ++i) {
      VariantCopy(&target[i], const_cast<_variant_t*>(&elements[i]));
    }
  });
}

VARIANT referenceTo(VARIANT& variable) {
  VARIANT reference{};
  V_VT(&reference) = VT_BYREF | V_VT(&variable);
  V_ARRAYREF(&reference) = &V_ARRAY(&variable);
  return reference;
}

VARIANT variableOf(VARIANT& variable) {
  VARIANT reference{};
  V_VT(&reference) = VT_BYREF | VT_VARIANT;
  V_VARIANTREF(&reference) = &variable;
  return reference;
}

Bytes bytesOf(const VARIANT& array) {
  if (V_VT(&array) != (VT_ARRAY | VT_UI1)) throw std::runtime_error("not a byte array");
  const SafeArrayData<std::uint8_t> data(V_ARRAY(&array));
  return {data.elements().begin(), data.elements().end()};
}

Texts textsOf(const VARIANT& array) {
  Texts texts;
  if (V_VT(&array) == (VT_ARRAY | VT_BSTR)) {
    const SafeArrayData<BSTR> data(V_ARRAY(&array));
    for (BSTR text : data.elements()) texts.push_back(narrow(text));
  } else if (V_VT(&array) == (VT_ARRAY | VT_VARIANT)) {
    const SafeArrayData<VARIANT> data(V_ARRAY(&array));
    for (const VARIANT& element : data.elements()) texts.push_back(narrow(V_BSTR(&element)));
  } else if (V_VT(&array) != VT_EMPTY) {
    throw std::runtime_error("not an array of texts");
  }
  return texts;
}

HRESULT invoke(IDispatch* object, const wchar_t* member, WORD kind,
               std::vector<_variant_t> arguments, VARIANT* result) {
  DISPID id = 0;
  auto* name = const_cast<wchar_t*>(member);
  const HRESULT found = object->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(found)) return found;

  std::vector<VARIANT> lastFirst(arguments.rbegin(), arguments.rend());
  DISPID value = DISPID_PROPERTYPUT;
  DISPPARAMS parameters{lastFirst.data(), &value, static_cast<UINT>(lastFirst.size()),
                        kind == DISPATCH_PROPERTYPUT ? 1U : 0U};
  EXCEPINFO exception{};
  const HRESULT invoked = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, kind, &parameters,
                                         result, &exception, nullptr);
  if (invoked != DISP_E_EXCEPTION) return invoked;

  const _bstr_t source(exception.bstrSource, false);
  const _bstr_t description(exception.bstrDescription, false);
  ComPtr<ICreateErrorInfo> draft;
  ComPtr<IErrorInfo> info;
  CreateErrorInfo(&draft);
  draft->SetDescription(exception.bstrDescription);
  draft.As(&info);
  SetErrorInfo(0, info.Get());
  return exception.scode;
}

}  // namespace tavrin::test
