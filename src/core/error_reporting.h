// Turns a failure into what a COM caller and an administrator see: an HRESULT, the thread's error
// information and a record in the event log.
#pragma once

#include <windows.h>

#include <comdef.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "core/error.h"
#include "core/event_log.h"

namespace tavrin {

enum class EventLogLevel : std::int32_t { NoEvents, ErrorEvents, AlarmEvents, ErrorAlarmEvents };

// A base of every COM class.
class ErrorReporting {
 public:
  ErrorReporting(REFCLSID clsid, REFIID iid) : mClsid(clsid), mIid(iid) {}
  ErrorReporting(const ErrorReporting&) = delete;
  ErrorReporting& operator=(const ErrorReporting&) = delete;
  // Empties the device name, for the other objects of the process too.
  ~ErrorReporting();

  // Each words the failure under the running method's name (see ScopeString), which a second
  // report in the same method then lacks, and returns the HRESULT for the method to return.
  // Only an Error heeds the event-log level; the other forms always write their record.
  HRESULT reportError(const Error& error) const noexcept;
  HRESULT reportError(HRESULT code) const noexcept;
  HRESULT reportError(const _com_error& error) const noexcept;
  HRESULT reportError(HRESULT code, UINT stringId) const noexcept;
  HRESULT reportError(UINT stringId) const noexcept;

  // Writes an event record, whatever the level, and nothing else. Its insert is the error's
  // description or, without one, names `source` and the id.
  static void logAlarm(const Error& error, EventType type, std::string_view source = {}) noexcept;

  // The message-table text of an error id, with its line break.
  static std::wstring getErrorMessageString(std::int32_t code);

  // Both hold for the whole process. The name is shown in event records.
  static void setEventLogLevel(EventLogLevel level) noexcept;
  static EventLogLevel getEventLogLevel() noexcept;
  static void setDeviceName(std::string name);

  static std::string getFileSafeDeviceName();
  static std::string backslashesToDots(std::string text);

 private:
  template <class Word>
  HRESULT report(HRESULT result, Word word) const noexcept;

  const CLSID& mClsid;
  const IID& mIid;
};

}  // namespace tavrin
