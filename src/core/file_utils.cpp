#include "core/file_utils.h"

#include <fmt/core.h>

#include <optional>

#include "core/error.h"
#include "core/mutex.h"
#include "core/text.h"
#include "core/trace.h"
#include "platform/handle.h"
#include "platform/system_error.h"

namespace tavrin::FileUtils {
namespace {

constexpr std::string_view kSettingsFile = "Configuration.txt";
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr std::size_t kMaxDescriptionLength = 259;
constexpr std::size_t kMaxTextFileLength = 129;

// Without a folder the path is empty too, which no file operation accepts.
std::string pathOf(std::string_view folder, std::string_view file) {
  return folder.empty() ? std::string() : fmt::format("{}\\{}", folder, file);
}

FileHandle openForReading(const std::string& path) {
  return FileHandle(
      CreateFileA(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
}

// On failure the thread's last error says why.
std::optional<std::vector<std::uint8_t>> readAll(const FileHandle& file) {
  LARGE_INTEGER size{};
  if (!file || !GetFileSizeEx(file.get(), &size)) return std::nullopt;
  if (size.HighPart != 0) {
    SetLastError(ERROR_FILE_TOO_LARGE);
    return std::nullopt;
  }

  std::vector<std::uint8_t> content(size.LowPart);
  DWORD count = 0;
  if (!ReadFile(file.get(), content.data(), size.LowPart, &count, nullptr)) return std::nullopt;
  if (count != size.LowPart) {
    SetLastError(ERROR_HANDLE_EOF);
    return std::nullopt;
  }
  return content;
}

// A missing file holds no settings; of one that can't be read, nothing is known.
std::optional<Settings> loadSettings(std::string_view folder, std::string_view file) {
  if (const auto content = readAll(openForReading(pathOf(folder, file)))) {
    return Settings(asText(*content));
  }
  if (GetLastError() == ERROR_FILE_NOT_FOUND) return Settings();
  return std::nullopt;
}

bool createFile(const std::string& path, std::string_view text) {
  const FileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD count = 0;
  return file &&
         WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &count, nullptr) &&
         count == text.size() && FlushFileBuffers(file.get());
}

// With delete access granted, what still refuses the removal of a plain file is its read-only
// attribute. Asked of the attribute and not by a deletion mark: a mark that the process ends
// before taking back removes the file.
bool removable(const FileHandle& file) {
  BY_HANDLE_FILE_INFORMATION information{};
  return GetFileInformationByHandle(file.get(), &information) &&
         (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) == 0;
}

// The file goes as the handle closes, also when the process ends.
bool markForDeletion(const FileHandle& file) {
  FILE_DISPOSITION_INFO disposition{.DeleteFile = TRUE};
  return SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition,
                                    sizeof disposition);
}

// Unlike a plain move, ReplaceFile keeps the rights that an administrator gave the old file.
bool moveInto(const std::string& from, const std::string& to) {
  if (!pathExists(to)) return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING);

  const std::string backup = from + ".old";
  if (ReplaceFileA(to.c_str(), from.c_str(), backup.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS,
                   nullptr, nullptr)) {
    DeleteFileA(backup.c_str());
    return true;
  }
  MoveFileA(backup.c_str(), to.c_str());  // in case it failed halfway
  return false;
}

Error fileError(std::string_view component, std::string_view description) {
  return {component, ErrorId::Unexpected, Severity::Retry,
          std::string(description.substr(0, kMaxDescriptionLength))};
}

}  // namespace

Settings readSettings() {
  const MutexLock lock(kFileAccessMutex);
  return loadSettings(getSDKDataFolder(DataFolder::Sdk), kSettingsFile).value_or(Settings());
}

bool writeSettings(std::initializer_list<SettingChange> changes) {
  const MutexLock lock(kFileAccessMutex);
  const std::string folder = getSDKDataFolder(DataFolder::Sdk);
  const std::optional<Settings> settings = loadSettings(folder, kSettingsFile);
  return settings && writeFileData(folder, kSettingsFile, settings->rewritten(changes));
}

std::string readValueFromConfigFile(std::string_view key) try {
  const std::vector<std::string> values = readSettings().values(key);
  return values.empty() ? std::string() : values.back();
} catch (const std::exception&) {
  DebugTrace("FileUtils::readValueFromConfigFile - the key counts as absent\n");
  return {};
}

void writeValueToConfigFile(std::string_view key, std::string_view value) try {
  writeSettings({{std::string(key), std::string(value), KeyMatch::Anywhere}});
} catch (const std::exception&) {
  DebugTrace("FileUtils::writeValueToConfigFile - nothing was written\n");
}

void readLineData(std::string_view folder, std::string_view file, std::vector<std::string>& lines) {
  const Settings settings = loadSettings(folder, file).value_or(Settings());
  lines.insert(lines.end(), settings.lines().begin(), settings.lines().end());
}

bool writeFileData(std::string_view folder, std::string_view file, std::string_view text) {
  if (folder.empty()) return false;
  // No two threads on the machine have the same id.
  const std::string aside = pathOf(folder, fmt::format("~{}.tmp", GetCurrentThreadId()));
  if (createFile(aside, text) && moveInto(aside, pathOf(folder, file))) return true;
  DeleteFileA(aside.c_str());
  return false;
}

std::vector<std::uint8_t> readFile(std::wstring_view path, std::string_view component,
                                   std::string_view readFailure) try {
  const FileHandle file(CreateFileW(std::wstring(path).c_str(), GENERIC_READ, kShareAll, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
  if (!file) throw fileError(component, fmt::format("Error opening file: {}", getLastErrorDesc()));
  if (auto content = readAll(file)) return std::move(*content);
  throw fileError(component, fmt::format(fmt::runtime(readFailure), getLastErrorDesc()));
} catch (const std::bad_alloc&) {
  throw Error(component, ErrorId::OutOfMemory);
}

bool writeTextFile(std::string_view folder, std::string_view name, std::string_view text) {
  return writeFileData(folder, fmt::format("{}.txt", name), text);
}

std::string readTextFile(std::string_view folder, std::string_view name) {
  const FileHandle file = openForReading(pathOf(folder, fmt::format("{}.txt", name)));
  std::string text(kMaxTextFileLength, '\0');
  DWORD count = 0;
  if (!file || !ReadFile(file.get(), text.data(), kMaxTextFileLength, &count, nullptr)) {
    return "[INVALID]";
  }
  return text.substr(0, text.find('\0'));
}

bool pathExists(std::string_view path) {
  return GetFileAttributesA(std::string(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool moveFile(std::string_view sourceFolder, std::string_view file,
              std::string_view targetFolder) try {
  const FileHandle source(CreateFileA(pathOf(sourceFolder, file).c_str(), GENERIC_READ | DELETE,
                                      kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
  const auto content = readAll(source);
  if (!content || !removable(source)) return false;

  // What the target holds now, to be put back; none when it is missing.
  const std::string target = pathOf(targetFolder, file);
  const auto kept = readAll(openForReading(target));
  if (!kept && GetLastError() != ERROR_FILE_NOT_FOUND) return false;

  // The source is marked only once the target holds its content: a process that ends between the
  // two leaves both, and the next lookup moves it again.
  if (!writeFileData(targetFolder, file, asText(*content))) return false;
  if (markForDeletion(source)) return true;

  // It stays after all, as when it was made read-only meanwhile. Ours goes back as it was, or a
  // later lookup would move the file over it again, undoing every setting made since. Should that
  // fail too, both hold the source's content.
  if (kept) {
    writeFileData(targetFolder, file, asText(*kept));
  } else {
    DeleteFileA(target.c_str());
  }
  return false;
} catch (const std::bad_alloc&) {
  return false;
}

bool deleteFile(std::string_view folder, std::string_view name, std::string_view extension) {
  return DeleteFileA(pathOf(folder, fmt::format("{}.{}", name, extension)).c_str());
}

bool removeFolder(std::string_view folder) { return RemoveDirectoryA(std::string(folder).c_str()); }

}  // namespace tavrin::FileUtils
