#include "core/file_utils.h"
#include "core/trace.h"
#include "operations/helpers.h"

namespace tavrin {

std::string Helpers::deviceFileName(std::string_view device) {
  std::string name(device);
  std::erase_if(name, [](char c) { return c == '\\' || c == '?' || c == '/'; });
  for (std::size_t at = name.find(':'); at != std::string::npos; at = name.find(':', at)) {
    name.replace(at, name.compare(at, 2, "::") == 0 ? 2 : 1, 1, '_');
  }
  return name;
}

bool Helpers::writeDeviceFile(std::string_view device, std::string_view value) try {
  if (device.empty()) return false;
  const std::string folder = FileUtils::getSDKDataFolder(DataFolder::Sdk);
  return value.empty() ? FileUtils::deleteFile(folder, deviceFileName(device), "txt")
                       : FileUtils::writeTextFile(folder, deviceFileName(device), value);
} catch (const std::exception&) {
  DebugTrace("Helpers::writeDeviceFile - a printer opens and closes without its marker\n");
  return false;
}

std::string Helpers::readDeviceFile(std::string_view device) {
  return FileUtils::readTextFile(FileUtils::getSDKDataFolder(DataFolder::Sdk),
                                 deviceFileName(device));
}

}  // namespace tavrin
