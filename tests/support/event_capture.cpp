#include "support/event_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <list>
#include <mutex>

namespace tavrin {
namespace {

// Outlives every capture, as a thread may still be inside a replacement when its capture ends.
struct {
  std::mutex mutex;
  std::condition_variable changed;
  std::list<std::string> sources;  // a handle is the address of one
  std::vector<EventRecord> records;
} captured;

HANDLE WINAPI registerSource(LPCSTR /*server*/, LPCSTR source) {
  const std::scoped_lock lock(captured.mutex);
  return &captured.sources.emplace_back(source);
}

BOOL WINAPI deregisterSource(HANDLE log) {
  const std::scoped_lock lock(captured.mutex);
  return captured.sources.remove_if([&](const std::string& source) { return &source == log; }) > 0;
}

BOOL WINAPI report(HANDLE log, WORD type, WORD category, DWORD id, PSID /*user*/, WORD insertCount,
                   DWORD dataSize, LPCSTR* inserts, LPVOID data) {
  const std::scoped_lock lock(captured.mutex);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  for (const std::string& source : captured.sources) {
    if (&source != log) continue;
    captured.records.push_back({source, type, category, id,
                                std::vector<std::string>(inserts, inserts + insertCount),
                                std::vector<std::uint8_t>(bytes, bytes + dataSize)});
    captured.changed.notify_all();
    return TRUE;
  }
  return FALSE;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const EventRecord& record) {
  return out << record.source << ": type " << record.type << ", category " << record.category
             << ", id 0x" << std::hex << record.id << std::dec << ", inserts "
             << testing::PrintToString(record.inserts) << ", data "
             << testing::PrintToString(record.data);
}

EventCapture::EventCapture(HMODULE module)
    : mRegister(module, "RegisterEventSourceA", &registerSource),
      mReport(module, "ReportEventA", &report),
      mDeregister(module, "DeregisterEventSource", &deregisterSource) {}

EventCapture::~EventCapture() { clear(); }

std::vector<EventRecord> EventCapture::records() const {
  const std::scoped_lock lock(captured.mutex);
  return captured.records;
}

std::vector<EventRecord> EventCapture::waitFor(DWORD id) const {
  std::unique_lock lock(captured.mutex);
  captured.changed.wait_for(lock, std::chrono::minutes(1), [&] {
    return std::ranges::count(captured.records, id, &EventRecord::id) > 0;
  });
  return captured.records;
}

void EventCapture::clear() {
  const std::scoped_lock lock(captured.mutex);
  captured.records.clear();
}

std::size_t EventCapture::openSources() const {
  const std::scoped_lock lock(captured.mutex);
  return captured.sources.size();
}

}  // namespace tavrin
