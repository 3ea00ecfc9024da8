#include "core/event_log.h"

#include <gmock/gmock.h>

#include "support/event_capture.h"

namespace tavrin {
namespace {

using testing::ElementsAre;

TEST(EventLog, WritesEachFormOfRecordAndHoldsNoHandleBetweenThem) {
  const EventCapture capture;
  const CLocalEventGen writer(kEventSource);
  const std::uint8_t data[] = {1, 0, 2};

  writer.RecordEvent(0, 0xC000FDE9, "Device: SN1\r\n", EventType::Error);
  writer.RecordEvent(256, 0xC0000102, "one", "two", EventType::Warning);
  writer.RecordEvent(0, 0xC0000100, std::vector<std::string>(), EventType::Information);
  writer.RecordEvent(0, 0xC0000101, data, "raw", EventType::Error);

  const std::string source = "Pelko QLT Series Card Printer";
  EXPECT_THAT(capture.waitFor(0xC0000101),
              ElementsAre(EventRecord{source, 1, 0, 0xC000FDE9, {"Device: SN1\r\n"}},
                          EventRecord{source, 2, 256, 0xC0000102, {"one", "two"}},
                          EventRecord{source, 4, 0, 0xC0000100},
                          EventRecord{source, 1, 0, 0xC0000101, {"raw"}, {1, 0, 2}}));
  EXPECT_EQ(capture.openSources(), 0U);
}

TEST(EventLog, WritesNothingWhileDisabled) {
  const EventCapture capture;
  CLocalEventGen writer(kEventSource);
  writer.setEnabled(false);
  writer.RecordEvent(0, 0xC0000101, "text", EventType::Error);
  EXPECT_THAT(capture.records(), testing::IsEmpty());
}

// The message file and the supported types of a source.
std::pair<std::string, DWORD> readSourceKey(const std::string& source) {
  const std::string key = R"(SYSTEM\CurrentControlSet\Services\EventLog\Application\)" + source;
  char file[MAX_PATH] = {};
  DWORD size = sizeof file;
  RegGetValueA(HKEY_LOCAL_MACHINE, key.c_str(), "EventMessageFile",
               RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr, file, &size);
  DWORD types = 0;
  size = sizeof types;
  RegGetValueA(HKEY_LOCAL_MACHINE, key.c_str(), "TypesSupported", RRF_RT_REG_DWORD, nullptr, &types,
               &size);
  return {file, types};
}

TEST(EventLog, RegistersMessageFiles) {
  registerMessageFile(GetModuleHandleA(nullptr));
  EXPECT_THAT(readSourceKey("Pelko QLT Series Card Printer"),
              testing::Pair(testing::EndsWith("\\core_tests.exe"), 7));

  EXPECT_TRUE(CLocalEventGen::AddEventSource("Other", "%SystemRoot%\\other.dll"));
  EXPECT_THAT(readSourceKey("Other"), testing::Pair("%SystemRoot%\\other.dll", 31));
  EXPECT_FALSE(CLocalEventGen::AddEventSource(std::string(300, 'x'), "other.dll"));
}

}  // namespace
}  // namespace tavrin
