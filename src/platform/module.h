// The module that this code is linked into: the DLL, or a test program.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace tavrin {

HMODULE thisModule() noexcept;

// Whether the system has ended the other threads and is taking the DLLs down. A caller's DLL may
// still call this one then, after our globals, or Winsock's, have ended.
bool isProcessExiting() noexcept;

// The full path of a module's file; empty when the system won't say.
std::wstring modulePath(HMODULE module);

// These read the module's resources in place. They give nothing when it lacks the resource.
std::optional<std::string_view> loadResource(HMODULE module, const wchar_t* type, UINT id);
std::optional<std::wstring_view> loadString(HMODULE module, UINT id);

}  // namespace tavrin
