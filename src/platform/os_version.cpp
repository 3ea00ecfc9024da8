#include "platform/os_version.h"

#include <string_view>

namespace tavrin {
namespace {

constexpr struct {
  DWORD product;
  std::string_view name;
} kEditions[] = {
    {PRODUCT_ULTIMATE, "Ultimate Edition"},
    {PRODUCT_HOME_BASIC, "Home Basic Edition"},
    {PRODUCT_HOME_PREMIUM, "Home Premium Edition"},
    {PRODUCT_ENTERPRISE, "Enterprise Edition"},
    {PRODUCT_BUSINESS, "Business Edition"},
    {PRODUCT_STANDARD_SERVER, "Standard Edition"},
    {PRODUCT_DATACENTER_SERVER, "Datacenter Edition"},
    {PRODUCT_SMALLBUSINESS_SERVER, "Small Business Server"},
    {PRODUCT_ENTERPRISE_SERVER, "Enterprise Edition"},
    {PRODUCT_STARTER, "Starter Edition"},
    {PRODUCT_DATACENTER_SERVER_CORE, "Datacenter Edition (core installation)"},
    {PRODUCT_STANDARD_SERVER_CORE, "Standard Edition (core installation)"},
    {PRODUCT_ENTERPRISE_SERVER_CORE, "Enterprise Edition (core installation)"},
    {PRODUCT_ENTERPRISE_SERVER_IA64, "Enterprise Edition for Itanium-based Systems"},
    {PRODUCT_WEB_SERVER, "Web Server Edition"},
    {PRODUCT_CLUSTER_SERVER, "Cluster Server Edition"},
    {PRODUCT_SMALLBUSINESS_SERVER_PREMIUM, "Small Business Server Premium Edition"},
};

bool isX64(const OSVersion& os) { return os.architecture == PROCESSOR_ARCHITECTURE_AMD64; }
bool isWorkstation(const OSVersion& os) { return os.info.wProductType == VER_NT_WORKSTATION; }
bool hasSuite(const OSVersion& os, WORD suite) { return (os.info.wSuiteMask & suite) != 0; }

std::string withEdition(std::string name, const OSVersion& os) {
  for (const auto& edition : kEditions) {
    if (edition.product == os.product) name += edition.name;
  }
  return name;
}

std::string nameOf2003(const OSVersion& os) {
  if (isWorkstation(os) && isX64(os)) return "Windows XP Professional x64 Edition";

  std::string name = os.serverR2                              ? "Windows Server 2003 R2, "
                     : hasSuite(os, VER_SUITE_STORAGE_SERVER) ? "Windows Storage Server 2003, "
                                                              : "Windows Server 2003, ";
  name += !isX64(os) && hasSuite(os, VER_SUITE_COMPUTE_SERVER) ? "Compute Cluster"
          : hasSuite(os, VER_SUITE_DATACENTER)                 ? "Datacenter"
          : hasSuite(os, VER_SUITE_ENTERPRISE)                 ? "Enterprise"
          : !isX64(os) && hasSuite(os, VER_SUITE_BLADE)        ? "Web"
                                                               : "Standard";
  if (os.architecture == PROCESSOR_ARCHITECTURE_IA64) {
    return name + " Edition for Itanium-based Systems";
  }
  return name + (isX64(os) ? " x64 Edition" : " Edition");
}

std::string nameOf(const OSVersion& os) {
  switch (MAKEWORD(os.info.dwMinorVersion, os.info.dwMajorVersion)) {
    case _WIN32_WINNT_WIN7:
      return withEdition(isWorkstation(os) ? "Windows 7 " : "Windows Server 2008 R2 ", os);
    case _WIN32_WINNT_VISTA:
      return withEdition(isWorkstation(os) ? "Windows Vista " : "Windows Server 2008 ", os);
    case _WIN32_WINNT_WS03: return nameOf2003(os);
    case _WIN32_WINNT_WINXP:
      return hasSuite(os, VER_SUITE_PERSONAL) ? "Windows XP Home Edition"
                                              : "Windows XP Professional";
    case _WIN32_WINNT_WIN2K:
      return isWorkstation(os)                    ? "Windows 2000 Professional"
             : hasSuite(os, VER_SUITE_DATACENTER) ? "Windows 2000 Datacenter Server"
             : hasSuite(os, VER_SUITE_ENTERPRISE) ? "Windows 2000 Advanced Server"
                                                  : "Windows 2000 Server";
    default: return {};
  }
}

}  // namespace

OSVersion getOSVersion() {
  OSVersion os{.info = {sizeof os.info}};
  if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&os.info))) return {};

  SYSTEM_INFO system{};
  GetNativeSystemInfo(&system);
  os.architecture = system.wProcessorArchitecture;
  GetProductInfo(os.info.dwMajorVersion, os.info.dwMinorVersion, 0, 0, &os.product);
  os.serverR2 = os.info.dwMajorVersion == 5 && GetSystemMetrics(SM_SERVERR2) != 0;
  return os;
}

std::string getOSDisplayString(const OSVersion& os) {
  if (os.info.dwPlatformId != VER_PLATFORM_WIN32_NT || os.info.dwMajorVersion < 5) return {};

  std::string text = "Microsoft " + nameOf(os);
  if (os.info.szCSDVersion[0] != '\0') text += std::string(" ") + os.info.szCSDVersion;
  text += " (build " + std::to_string(os.info.dwBuildNumber) + ")";
  if (isVista(os) && isX64(os)) text += ", 64-bit";
  if (isVista(os) && os.architecture == PROCESSOR_ARCHITECTURE_INTEL) text += ", 32-bit";
  return text;
}

bool is64BitOS(const OSVersion& os) { return isX64(os); }

bool isVista(const OSVersion& os) { return os.info.dwMajorVersion >= 6; }

}  // namespace tavrin
