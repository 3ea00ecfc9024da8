#pragma once

#include <span>

#include "platform/com_server.h"

namespace tavrin {

// The classes that the DLL serves, in the order in which they register. Defined in com/.
std::span<ClassFactory> objectMap() noexcept;

}  // namespace tavrin

// Registers or unregisters, for the current user only if the command line is "user". It is not
// among the DLL's exports, so regsvr32 /i can't reach it.
STDAPI DllInstall(BOOL install, const wchar_t* commandLine);
