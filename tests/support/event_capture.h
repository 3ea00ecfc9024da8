// Collects the event records that a module writes, since Wine's event log keeps none.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "support/import_patch.h"

namespace tavrin {

struct EventRecord {
  std::string source;
  WORD type = 0;
  WORD category = 0;
  DWORD id = 0;
  std::vector<std::string> inserts;
  std::vector<std::uint8_t> data;

  bool operator==(const EventRecord&) const = default;
};

std::ostream& operator<<(std::ostream& out, const EventRecord& record);

// One at a time. Records may come from any thread.
class EventCapture {
 public:
  explicit EventCapture(HMODULE module = nullptr);  // null: the test program
  ~EventCapture();

  std::vector<EventRecord> records() const;

  // The records, as soon as one of them has this id, or after a minute without one.
  std::vector<EventRecord> waitFor(DWORD id) const;

  void clear();

  // How many event sources were registered and not yet deregistered.
  std::size_t openSources() const;

 private:
  ImportPatch mRegister;
  ImportPatch mReport;
  ImportPatch mDeregister;
};

}  // namespace tavrin
