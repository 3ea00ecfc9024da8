// Records in the Windows application log. Their ids are those of the library's message table.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tavrin {

inline constexpr std::string_view kEventSource = "Pelko QLT Series Card Printer";

enum class EventType : WORD {
  Error = EVENTLOG_ERROR_TYPE,
  Warning = EVENTLOG_WARNING_TYPE,
  Information = EVENTLOG_INFORMATION_TYPE,
};

// Writes the records of one event source, from any thread. One that can't be written is dropped.
class CLocalEventGen {
 public:
  explicit CLocalEventGen(std::string_view source) : mSource(source) {}

  // Not while another thread writes.
  void setEnabled(bool enabled) { mEnabled = enabled; }

  void RecordEvent(WORD category, DWORD id, std::span<const std::uint8_t> data,
                   std::span<const std::string> inserts, EventType type) const;

  void RecordEvent(WORD category, DWORD id, std::span<const std::string> inserts,
                   EventType type) const {
    RecordEvent(category, id, {}, inserts, type);
  }
  void RecordEvent(WORD category, DWORD id, const std::string& insert, EventType type) const {
    RecordEvent(category, id, std::span(&insert, 1), type);
  }
  void RecordEvent(WORD category, DWORD id, const std::string& first, const std::string& second,
                   EventType type) const {
    const std::string inserts[] = {first, second};
    RecordEvent(category, id, inserts, type);
  }
  void RecordEvent(WORD category, DWORD id, std::span<const std::uint8_t> data,
                   const std::string& insert, EventType type) const {
    RecordEvent(category, id, data, std::span(&insert, 1), type);
  }

  // Names the message file of any source, for all five event types.
  static bool AddEventSource(std::string_view source, std::string_view messageFile);

 private:
  std::string mSource;
  bool mEnabled = true;
};

// Names the module as the message file of kEventSource, if the user may. The key outlives
// unregistration on purpose: the viewer needs it for the records that are already in the log.
void registerMessageFile(HMODULE module);

}  // namespace tavrin
