// The module that this code is linked into: the DLL, or a test program.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace tavrin {

HMODULE thisModule() noexcept;

// The full path of a module's file; empty when the system won't say.
std::wstring modulePath(HMODULE module);

// These read the module's resources in place. They give nothing when it lacks the resource.
std::optional<std::string_view> loadResource(HMODULE module, const wchar_t* type, UINT id);
std::optional<std::wstring_view> loadString(HMODULE module, UINT id);

}  // namespace tavrin
