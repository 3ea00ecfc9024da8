#include "platform/automation.h"

#include <limits>

namespace tavrin {

SafeArray makeSafeArray(VARTYPE elementType, std::size_t count) {
  if (count > std::numeric_limits<LONG>::max()) return {};
  // SafeArrayCreateVector would make an array that the caller can't resize.
  SAFEARRAYBOUND bound{static_cast<ULONG>(count), 0};
  return SafeArray(SafeArrayCreate(elementType, 1, &bound));
}

}  // namespace tavrin

// MinGW declares these two for _bstr_t and defines neither. Both use the ANSI code page.

BSTR WINAPI _com_util::ConvertStringToBSTR(const char* text) {
  if (text == nullptr) return nullptr;
  const int size = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (size == 0) _com_issue_error(HRESULT_FROM_WIN32(GetLastError()));
  BSTR result = SysAllocStringLen(nullptr, size - 1);
  if (result == nullptr) _com_issue_error(E_OUTOFMEMORY);
  MultiByteToWideChar(CP_ACP, 0, text, -1, result, size);
  return result;
}

char* WINAPI _com_util::ConvertBSTRToString(BSTR text) {
  if (text == nullptr) return nullptr;
  const int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size == 0) _com_issue_error(HRESULT_FROM_WIN32(GetLastError()));
  char* result = new char[size];  // _bstr_t deletes it
  WideCharToMultiByte(CP_ACP, 0, text, -1, result, size, nullptr, nullptr);
  return result;
}
