#include "platform/os_version.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

OSVersion windows(DWORD major, DWORD minor, BYTE type, WORD suite, WORD architecture) {
  return {{.dwMajorVersion = major,
           .dwMinorVersion = minor,
           .dwBuildNumber = 1234,
           .dwPlatformId = VER_PLATFORM_WIN32_NT,
           .wSuiteMask = suite,
           .wProductType = type},
          architecture,
          PRODUCT_ULTIMATE};
}

TEST(OSVersion, NamesEachRelease) {
  constexpr WORD kX64 = PROCESSOR_ARCHITECTURE_AMD64;
  constexpr WORD kX86 = PROCESSOR_ARCHITECTURE_INTEL;
  const std::pair<OSVersion, std::string> cases[] = {
      {windows(6, 1, VER_NT_WORKSTATION, 0, kX64),
       "Microsoft Windows 7 Ultimate Edition (build 1234), 64-bit"},
      {windows(6, 0, VER_NT_WORKSTATION, 0, kX86),
       "Microsoft Windows Vista Ultimate Edition (build 1234), 32-bit"},
      {windows(5, 2, VER_NT_SERVER, VER_SUITE_ENTERPRISE, kX64),
       "Microsoft Windows Server 2003, Enterprise x64 Edition (build 1234)"},
      {windows(5, 1, VER_NT_WORKSTATION, VER_SUITE_PERSONAL, kX86),
       "Microsoft Windows XP Home Edition (build 1234)"},
      {windows(4, 0, VER_NT_SERVER, 0, kX86), ""},
  };
  for (const auto& [os, name] : cases) EXPECT_EQ(getOSDisplayString(os), name);
}

TEST(OSVersion, KnowsTheMachineThatItRunsOn) {
  EXPECT_TRUE(isVista());
  EXPECT_TRUE(is64BitOS());
  EXPECT_TRUE(getOSDisplayString().ends_with("), 64-bit"));
}

}  // namespace
}  // namespace tavrin
