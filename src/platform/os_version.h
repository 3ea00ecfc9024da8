// Which Windows this is.
#pragma once

#include <windows.h>

#include <string>

namespace tavrin {

struct OSVersion {
  OSVERSIONINFOEXA info{};  // all zero when it can't be read
  WORD architecture = PROCESSOR_ARCHITECTURE_UNKNOWN;
  DWORD product = PRODUCT_UNDEFINED;
  bool serverR2 = false;
};

OSVersion getOSVersion();

// As in "Microsoft Windows 7 Ultimate Edition Service Pack 1 (build 7601), 64-bit". Releases after
// 6.1 go without a name, and those before Windows 2000 give an empty text.
std::string getOSDisplayString(const OSVersion& os = getOSVersion());

bool is64BitOS(const OSVersion& os = getOSVersion());
bool isVista(const OSVersion& os = getOSVersion());  // or later

}  // namespace tavrin
