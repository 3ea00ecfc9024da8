// Where the library keeps its files.
#include <windows.h>

#include <shlobj.h>

#include "core/file_utils.h"
#include "platform/handle.h"
#include "platform/os_version.h"

namespace tavrin::FileUtils {
namespace {

constexpr char kMakerFolder[] = "\\Pelko Technologies";
constexpr char kProductFolder[] = "\\QLT Series Card Printer SDK";

using FolderLookup = decltype(&SHGetFolderPathA);

// By its full path: a bare name would let a file beside the caller's program take its place.
FolderLookup loadSHGetFolderPath(Library& library) {
  wchar_t system[MAX_PATH];
  const UINT length = GetSystemDirectoryW(system, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  library.reset(LoadLibraryW((std::wstring(system) + L"\\SHFolder.dll").c_str()));
  if (!library) return nullptr;
  return reinterpret_cast<FolderLookup>(
      reinterpret_cast<void (*)()>(GetProcAddress(library.get(), "SHGetFolderPathA")));
}

// Empty when the lookup fails.
std::string shellFolder(FolderLookup lookup, int id) {
  char path[MAX_PATH] = {};
  const bool found =
      lookup != nullptr && SUCCEEDED(lookup(nullptr, id, nullptr, SHGFP_TYPE_CURRENT, path));
  return found ? path : "";
}

void ensureFolder(const std::string& path) {
  if (!pathExists(path)) CreateDirectoryA(path.c_str(), nullptr);
}

// A move that fails is tried again at the next lookup. The older file replaces ours only as it
// goes: copied from a file that stays, it would undo every setting made since at every lookup.
void moveSettings(const std::string& from, const std::string& to) {
  if (pathExists(from) && moveFile(from, "Configuration.txt", to)) removeFolder(from);
}

}  // namespace

std::string getSDKDataFolder(DataFolder which) {
  Library library;
  const FolderLookup lookup = loadSHGetFolderPath(library);
  const std::string commonData = shellFolder(lookup, CSIDL_COMMON_APPDATA);
  if (commonData.empty()) return {};
  if (which == DataFolder::AboveCommonData) return commonData.substr(0, commonData.rfind('\\'));

  std::string folder = commonData + kMakerFolder + kProductFolder;
  ensureFolder(commonData + kMakerFolder);
  ensureFolder(folder);

  const std::string older = isVista() ? shellFolder(lookup, CSIDL_COMMON_DOCUMENTS) : commonData;
  if (!older.empty()) moveSettings(older + kProductFolder, folder);
  return folder;
}

}  // namespace tavrin::FileUtils
