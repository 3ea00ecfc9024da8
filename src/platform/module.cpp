#include "platform/module.h"

// The linker's name for the start of the image.
extern "C" IMAGE_DOS_HEADER __ImageBase;  // NOLINT(bugprone-reserved-identifier)

// In ntdll, but in no header.
extern "C" BOOLEAN NTAPI RtlDllShutdownInProgress();

namespace tavrin {

HMODULE thisModule() noexcept { return reinterpret_cast<HMODULE>(&__ImageBase); }

bool isProcessExiting() noexcept { return RtlDllShutdownInProgress() != FALSE; }

std::wstring modulePath(HMODULE module) {
  for (std::wstring path(MAX_PATH, L'\0');; path.resize(path.size() * 2)) {
    const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) return path.substr(0, length);
  }
}

std::optional<std::string_view> loadResource(HMODULE module, const wchar_t* type, UINT id) {
  HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(id), type);
  if (resource == nullptr) return std::nullopt;
  const void* data = LockResource(LoadResource(module, resource));
  if (data == nullptr) return std::nullopt;
  return std::string_view(static_cast<const char*>(data), SizeofResource(module, resource));
}

std::optional<std::wstring_view> loadString(HMODULE module, UINT id) {
  // Given no room, LoadString hands out a pointer to the resource itself.
  const wchar_t* text = nullptr;
  const int length = LoadStringW(module, id, reinterpret_cast<wchar_t*>(&text), 0);
  if (length <= 0) return std::nullopt;
  return std::wstring_view(text, length);
}

}  // namespace tavrin
