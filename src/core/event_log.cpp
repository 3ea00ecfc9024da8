#include "core/event_log.h"

#include <vector>

#include "core/var_utils.h"
#include "platform/handle.h"
#include "platform/module.h"

namespace tavrin {
namespace {

using EventSource = Unique<HANDLE, &DeregisterEventSource>;

constexpr DWORD kLibraryTypes =
    EVENTLOG_ERROR_TYPE | EVENTLOG_WARNING_TYPE | EVENTLOG_INFORMATION_TYPE;
constexpr DWORD kAllTypes = kLibraryTypes | EVENTLOG_AUDIT_SUCCESS | EVENTLOG_AUDIT_FAILURE;

bool writeSourceKey(std::string_view source, const wchar_t* messageFile, DWORD types) {
  const std::string path =
      R"(SYSTEM\CurrentControlSet\Services\EventLog\Application\)" + std::string(source);
  const auto fileSize = static_cast<DWORD>((wcslen(messageFile) + 1) * sizeof(wchar_t));
  RegKey key;
  return RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                         key.put(), nullptr) == ERROR_SUCCESS &&
         RegSetKeyValueW(key.get(), nullptr, L"EventMessageFile", REG_EXPAND_SZ, messageFile,
                         fileSize) == ERROR_SUCCESS &&
         RegSetKeyValueW(key.get(), nullptr, L"TypesSupported", REG_DWORD, &types, sizeof types) ==
             ERROR_SUCCESS;
}

}  // namespace

void CLocalEventGen::RecordEvent(WORD category, DWORD id, std::span<const std::uint8_t> data,
                                 std::span<const std::string> inserts, EventType type) const {
  if (!mEnabled) return;

  std::vector<const char*> texts;
  texts.reserve(inserts.size());
  for (const std::string& insert : inserts) texts.push_back(insert.c_str());

  const EventSource log(RegisterEventSourceA(nullptr, mSource.c_str()));
  if (!log) return;
  ReportEventA(log.get(), static_cast<WORD>(type), category, id, nullptr,
               static_cast<WORD>(texts.size()), static_cast<DWORD>(data.size()), texts.data(),
               data.empty() ? nullptr : const_cast<std::uint8_t*>(data.data()));
}

bool CLocalEventGen::AddEventSource(std::string_view source, std::string_view messageFile) {
  return writeSourceKey(source, VarUtils::StringtoBstr(messageFile), kAllTypes);
}

void registerMessageFile(HMODULE module) {
  const std::wstring path = modulePath(module);
  if (!path.empty()) writeSourceKey(kEventSource, path.c_str(), kLibraryTypes);
}

}  // namespace tavrin
