#include "com/file_system.h"

#include <fmt/core.h>

#include <algorithm>
#include <cwchar>

namespace tavrin {
namespace {

// Listings give each byte as the character of the same value; a name kept from an earlier release
// has the bytes from 0x80 on as U+FF80 to U+FFFF. Any other character would lose its high byte and
// name another file: U+015C would become a backslash.
bool isOneByte(wchar_t character) {
  return character != L'\0' && VarUtils::standsForByte(character);
}

// A caller may pass a plain wide string for the BSTR, as the other members allow, and then what
// stands before it is no length. So the name ends at its first NUL, sought no further than the
// longest name. The length only tells of a NUL inside the name, and one beyond the longest name
// can't be a name's.
std::string requirePath(BSTR text, const char* argument) {
  requireText(text, argument);
  const std::wstring_view path(text, wcsnlen(text, Helpers::kMaxPathLength + 1));
  const std::size_t length = SysStringLen(text);
  const auto require = [argument](bool valid, const char* otherwise) {
    if (!valid) throwInvalidArgument(fmt::format("Argument '{}' {}.", argument, otherwise));
  };
  require(path.size() <= Helpers::kMaxPathLength, "is too long");
  require(std::ranges::all_of(path, isOneByte) &&
              (length <= path.size() || length > Helpers::kMaxPathLength),
          "has an invalid character");
  return VarUtils::WStringtoString(path);
}

// Were it let through without any bytes, the write would empty the printer's file.
TVQPrn::Bytes requireBytes(const VARIANT& fileData) {
  TVQPrn::Bytes bytes;
  const SAFEARRAY* array = VarUtils::getSafeArray(fileData);
  if (array == nullptr || array->cDims != 0) {
    requireValid(SUCCEEDED(VarUtils::ByteArraytoVector(fileData, bytes)), "fileData");
  }
  requireArgument(!bytes.empty(), "Argument 'fileData' is Empty.");
  return bytes;
}

}  // namespace

template <class Body>
HRESULT CFileSystem::onFiles(const char* method, short* alarmCode, Body body) {
  return onPrinter(method, alarmCode, [&](Call& call) {
    body(call);
    call.check();
    if (call.response.alarmCode != 0) call.helpers.reportAlarm(call.response.alarmCode);
  });
}

HRESULT CFileSystem::GetVolumesList(VARIANT* volumes, short* alarmCode) {
  return onFiles("GetVolumesList", alarmCode, [&](Call& call) {
    requireNamed(volumes, "volumes");
    call.handOutNames(volumes, call.helpers.getVolumeList(call.response, call.error));
  });
}

HRESULT CFileSystem::GetDirectoryList(BSTR directory, VARIANT* directories, VARIANT* files,
                                      short* alarmCode) {
  return onFiles("GetDirectoryList", alarmCode, [&](Call& call) {
    const std::string path = requirePath(directory, "directory");
    requireNamed(directories, "directories");
    requireNamed(files, "files");
    const DirectoryListing listing = call.helpers.getDirectoryList(path, call.response, call.error);
    call.handOutNames(directories, listing.directories);
    call.handOutNames(files, listing.files);
  });
}

HRESULT CFileSystem::ReadFile(BSTR fileName, VARIANT* fileData, short* alarmCode) {
  return onFiles("ReadFile", alarmCode, [&](Call& call) {
    requireValid(fileData == nullptr || fileData->vt == VT_EMPTY || V_ISBYREF(fileData),
                 "fileData");
    const std::string path = requirePath(fileName, "fileName");
    requireNamed(fileData, "fileData");
    const TVQPrn::Bytes bytes = call.helpers.getFile(path, call.response, call.error);
    call.check();
    call.result = VarUtils::ByteBuffertoArray(bytes, fileData);
  });
}

HRESULT CFileSystem::WriteFile(VARIANT fileData, BSTR fileName, FileModeEnum fileMode,
                               short* alarmCode) {
  return onFiles("WriteFile", alarmCode, [&](Call& call) {
    const std::string path = requirePath(fileName, "fileName");
    const TVQPrn::Bytes bytes = requireBytes(fileData);
    // It is for the printer to judge a mode that the enumeration lacks.
    const auto mode = static_cast<FileMode>(byteArgument(fileMode, "fileMode"));
    call.requireNoForeignReservation();
    call.helpers.putFile(bytes, path, mode, call.response, call.error);
  });
}

HRESULT CFileSystem::RemoveFile(BSTR fileName, short* alarmCode) {
  return onFiles("RemoveFile", alarmCode, [&](Call& call) {
    const std::string path = requirePath(fileName, "fileName");
    call.requireNoForeignReservation();
    call.printer().deleteFile(path, call.response, call.error);
  });
}

}  // namespace tavrin
