#include "core/error_reporting.h"

#include <fmt/core.h>

#include <algorithm>
#include <atomic>

#include "core/guarded.h"
#include "core/scope_string.h"
#include "core/text.h"
#include "core/trace.h"
#include "core/var_utils.h"
#include "interface/string_ids.h"
#include "platform/com_object.h"
#include "platform/module.h"

namespace tavrin {
namespace {

using VarUtils::StringtoWString;
using VarUtils::WStringtoString;

constexpr HRESULT kInterfaceError = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0);
constexpr DWORD kFirstMessage = 0xC000'0000;

// The message that is nothing but its insert, and the category that goes with it.
constexpr std::int32_t kFreeText = 257;
constexpr WORD kFreeTextCategory = 256;

Guarded<std::string> gDeviceName;
std::atomic<EventLogLevel> gEventLogLevel = EventLogLevel::NoEvents;

void recordEvent(WORD category, std::int32_t id, const std::string& insert, EventType type) {
  CLocalEventGen(kEventSource).RecordEvent(category, kFirstMessage + LOWORD(id), insert, type);
}

std::wstring recordFreeText(std::wstring text) {
  recordEvent(kFreeTextCategory, kFreeText, WStringtoString(text), EventType::Error);
  return text;
}

std::wstring prefix(std::string_view method, std::wstring_view words) {
  return method.empty() ? std::wstring() : StringtoWString(method).append(words);
}

std::wstring recordStringResource(std::string_view method, UINT id) {
  return recordFreeText(
      prefix(method, L" Failed!\n").append(loadString(thisModule(), id).value_or(L"")));
}

std::wstring_view orEmpty(const _bstr_t& text) {
  return text.length() == 0 ? L"" : static_cast<const wchar_t*>(text);
}

}  // namespace

ErrorReporting::~ErrorReporting() { gDeviceName.set({}); }

// `word` gets the method's name, writes the event record and returns the caller's text.
template <class Word>
HRESULT ErrorReporting::report(HRESULT result, Word word) const noexcept {
  try {
    fileErrorInfo(mClsid, mIid, word(std::string_view(ScopeString::take())).c_str());
  } catch (...) {
    DebugTrace("ErrorReporting::report - no memory for the text; the HRESULT goes alone\n");
    SetErrorInfo(0, nullptr);
  }
  return result == S_OK ? DISP_E_EXCEPTION : result;
}

HRESULT ErrorReporting::reportError(const Error& error) const noexcept {
  const WORD id = LOWORD(error.getID());
  return report(kInterfaceError | id, [&](std::string_view method) {
    const Severity severity = error.getSeverity();
    const char* kind =
        severity == Severity::Retry || severity == Severity::Fatal ? "Failed" : "Alarm";
    const std::string head =
        method.empty() ? "" : fmt::format("{} {} ({}) - ", method, kind, error.getID());

    if (gEventLogLevel != EventLogLevel::NoEvents) {
      recordEvent(0, id, fmt::format("Device: {}\r\n{}", gDeviceName.get(), head),
                  contains(head, "Alarm") ? EventType::Warning : EventType::Error);
    }
    const std::string& description = error.getDescription();
    return StringtoWString(head) +
           (description.empty() ? getErrorMessageString(id) : StringtoWString(description));
  });
}

HRESULT ErrorReporting::reportError(HRESULT code) const noexcept {
  return report(code, [](auto method) { return recordStringResource(method, IDS_WIN32_ERROR); });
}

HRESULT ErrorReporting::reportError(const _com_error& error) const noexcept {
  return report(kInterfaceError, [&](std::string_view method) {
    std::wstring text = prefix(method, L" Failed - ");
    try {
      text += orEmpty(error.Source());
      text += StringtoWString(fmt::format(" 0x{:x} ", static_cast<ULONG>(error.Error())));
      text += orEmpty(error.Description());
    } catch (const _com_error&) {
      text += prefix(method, L" Failed!\n") + L"Invalid _com_error object returned";
    }
    return recordFreeText(text);
  });
}

HRESULT ErrorReporting::reportError(HRESULT code, UINT stringId) const noexcept {
  return report(kInterfaceError | code,
                [&](auto method) { return recordStringResource(method, stringId); });
}

HRESULT ErrorReporting::reportError(UINT stringId) const noexcept {
  return report(kInterfaceError | static_cast<HRESULT>(stringId), [&](std::string_view method) {
    recordStringResource(method, stringId);
    return std::wstring(loadString(thisModule(), stringId).value_or(L"Unknown Error"));
  });
}

void ErrorReporting::logAlarm(const Error& error, EventType type, std::string_view source) noexcept
    try {
  const std::string& description = error.getDescription();
  recordEvent(
      0, error.getID(),
      description.empty() ? fmt::format("{} Alarm ({}) - ", source, error.getID()) : description,
      type);
} catch (const std::bad_alloc&) {
  DebugTrace("ErrorReporting::logAlarm - no memory; the record is dropped\n");
}

std::wstring ErrorReporting::getErrorMessageString(std::int32_t code) {
  // The table is in US English only. Language 0 falls back to it on a Windows in any language.
  LocalMemory<wchar_t> buffer;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS,
      thisModule(), kFirstMessage + code, 0, reinterpret_cast<wchar_t*>(buffer.put()), 0, nullptr);
  if (length == 0) return L"No assigned message string.";

  constexpr std::wstring_view kInsertMark = L"%1 ";
  std::wstring text(buffer.get(), length);
  if (const size_t at = text.find(kInsertMark); at != std::wstring::npos) {
    text.erase(at, kInsertMark.size());
  }
  return text;
}

void ErrorReporting::setEventLogLevel(EventLogLevel level) noexcept { gEventLogLevel = level; }

EventLogLevel ErrorReporting::getEventLogLevel() noexcept { return gEventLogLevel; }

void ErrorReporting::setDeviceName(std::string name) { gDeviceName.set(std::move(name)); }

std::string ErrorReporting::getFileSafeDeviceName() {
  std::string name = gDeviceName.get();
  std::ranges::replace(name, '.', '_');
  return name;
}

std::string ErrorReporting::backslashesToDots(std::string text) {
  std::ranges::replace(text, '\\', '.');
  return text;
}

}  // namespace tavrin
