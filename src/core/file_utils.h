// The library's data folder, its settings file, and small operations on other files.
//
// Folders have no closing backslash. An empty one, as a failed lookup gives, holds no files: it
// never stands for the root of the drive.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings.h"

namespace tavrin {

enum class DataFolder {
  Sdk,              // made when missing; an older release's settings file is moved into it
  AboveCommonData,  // "C:" for "C:\ProgramData"
};

namespace FileUtils {

// Looked up afresh each time; empty when that fails.
std::string getSDKDataFolder(DataFolder which);

// Configuration.txt. These take the file-access mutex, and throw Error 65017 when it can't be had.
// A file that can't be read holds no settings, and a failed write leaves the file as it was.
Settings readSettings();
bool writeSettings(std::initializer_list<SettingChange> changes);

// One key of it, as in "9100.00". These never throw: a failure reads as "" and writes nothing.
std::string readValueFromConfigFile(std::string_view key);
void writeValueToConfigFile(std::string_view key, std::string_view value);

// Appends Settings::lines() of any file. Takes no lock.
void readLineData(std::string_view folder, std::string_view file, std::vector<std::string>& lines);

// Replaces the file's content whole or not at all. Takes no lock.
bool writeFileData(std::string_view folder, std::string_view file, std::string_view text);

// Throws Error 65535 for a file that can't be opened or read or has 4 GiB or more, 65021 when
// memory is short. `readFailure` words a failed read, around the system's text.
std::vector<std::uint8_t> readFile(std::wstring_view path, std::string_view component,
                                   std::string_view readFailure = "Error reading file: {}.");

// The file `name`.txt. Reading gives at most 129 characters, or "[INVALID]".
bool writeTextFile(std::string_view folder, std::string_view name, std::string_view text);
std::string readTextFile(std::string_view folder, std::string_view name);

bool pathExists(std::string_view path);
// Replaces the file of that name in the target folder, and removes the source, or does neither:
// a source that can't be removed, as a read-only one, stays where it is and is copied nowhere. A
// process that ends on the way may leave both files holding the source's content, never neither.
bool moveFile(std::string_view sourceFolder, std::string_view file, std::string_view targetFolder);
bool deleteFile(std::string_view folder, std::string_view name, std::string_view extension);
bool removeFolder(std::string_view folder);  // only an empty one

}  // namespace FileUtils
}  // namespace tavrin
