#include "core/error_reporting.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "core/scope_string.h"
#include "platform/com_object.h"
#include "support/event_capture.h"

namespace tavrin {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

std::wstring takeErrorText() {
  ComPtr<IErrorInfo> info;
  _bstr_t text;
  if (GetErrorInfo(0, &info) != S_OK) return L"(none)";
  info->GetDescription(text.GetAddress());
  return text.GetBSTR();
}

EventRecord event(WORD type, WORD category, DWORD id, const std::string& insert) {
  return {"Pelko QLT Series Card Printer", type, category, id, {insert}};
}

class Reports : public testing::Test {
 protected:
  Reports() {
    ErrorReporting::setEventLogLevel(EventLogLevel::ErrorEvents);
    ErrorReporting::setDeviceName("Q8A1");
  }

  const ErrorReporting reporter{CLSID_NULL, IID_IUnknown};
  EventCapture events;
};

TEST_F(Reports, WordAnErrorByItsSeverity) {
  const struct {
    const char* method;
    Error error;
    DWORD result;
    std::wstring text;
    EventRecord record;
  } cases[] = {
      {"Open", Error("", 65001), 0x8004FDE9, L"Open Failed (65001) - SDK: Device not open.\r\n",
       event(1, 0, 0xC000FDE9, "Device: Q8A1\r\nOpen Failed (65001) - ")},
      {"Print", Error("", 5001, Severity::User), 0x80041389,
       L"Print Alarm (5001) - Donor: Out of ribbon.\r\n",
       event(2, 0, 0xC0001389, "Device: Q8A1\r\nPrint Alarm (5001) - ")},
      {"Open", Error("", 65008, Severity::Retry, "No name."), 0x8004FDF0,
       L"Open Failed (65008) - No name.",
       event(1, 0, 0xC000FDF0, "Device: Q8A1\r\nOpen Failed (65008) - ")},
      {"Open", Error("", 65537), 0x80040001,
       L"Open Failed (65537) - System: Printer powering up.\r\n",
       event(1, 0, 0xC0000001, "Device: Q8A1\r\nOpen Failed (65537) - ")},
      {"", Error("", 1500, Severity::User), 0x800405DC, L"No assigned message string.",
       event(1, 0, 0xC00005DC, "Device: Q8A1\r\n")},
  };
  for (const auto& c : cases) {
    const ScopeString scope(c.method);
    events.clear();
    EXPECT_EQ(reporter.reportError(c.error), HRESULT(c.result));
    EXPECT_EQ(takeErrorText(), c.text);
    EXPECT_THAT(events.records(), ElementsAre(c.record));
  }
}

TEST_F(Reports, OfCodesAndComErrorsAreRecordedWhateverTheLevel) {
  ErrorReporting::setEventLogLevel(EventLogLevel::NoEvents);
  reporter.reportError(Error("", 65001));
  EXPECT_THAT(events.records(), IsEmpty());
  {
    const ScopeString scope("M");
    EXPECT_EQ(reporter.reportError(E_INVALIDARG), E_INVALIDARG);
    EXPECT_EQ(reporter.reportError(S_OK), DISP_E_EXCEPTION);  // the second has no name
  }
  {
    ComPtr<ICreateErrorInfo> draft;
    ComPtr<IErrorInfo> info;
    CreateErrorInfo(&draft);
    draft->SetSource(_bstr_t(L"S"));
    draft->SetDescription(_bstr_t(L"D"));
    draft.As(&info);
    const ScopeString scope("M");
    EXPECT_EQ(reporter.reportError(_com_error(E_FAIL, info.Detach())), HRESULT(0x80040000));
    EXPECT_EQ(takeErrorText(), L"M Failed - S 0x80004005 D");
  }
  {
    const ScopeString scope("M");
    EXPECT_EQ(reporter.reportError(UINT{100}), HRESULT(0x80040064));
    EXPECT_EQ(takeErrorText(), L"TavrinPrinter");
  }
  EXPECT_THAT(events.records(), ElementsAre(event(1, 256, 0xC0000101, "M Failed!\nWin32 error."),
                                            event(1, 256, 0xC0000101, "Win32 error."),
                                            event(1, 256, 0xC0000101, "M Failed - S 0x80004005 D"),
                                            event(1, 256, 0xC0000101, "M Failed!\nTavrinPrinter")));
}

TEST_F(Reports, NameTheMethodOfTheirOwnThreadAndScope) {
  const ScopeString outer("Open");
  {
    const ScopeString inner("Close");
    reporter.reportError(Error("", 1, Severity::Fatal, "x"));
    EXPECT_EQ(takeErrorText(), L"Close Failed (1) - x");
  }
  std::thread([] { EXPECT_STREQ(ScopeString::current(), ""); }).join();
  reporter.reportError(Error("", 1, Severity::Fatal, "x"));
  EXPECT_EQ(takeErrorText(), L"Open Failed (1) - x");
}

TEST_F(Reports, ShowAWholeDeviceNameWhileAnotherThreadChangesIt) {
  const std::string longName(200, 'L');
  std::atomic<bool> done = false;
  std::thread other([&] {
    while (!done) {
      ErrorReporting::setDeviceName(longName);
      const ErrorReporting emptiesTheName(CLSID_NULL, IID_IUnknown);
    }
  });
  for (int i = 0; i < 2000; ++i) reporter.reportError(Error("", 1));
  done = true;
  other.join();

  for (const EventRecord& record : events.records()) {
    ASSERT_THAT(record.inserts.at(0),
                testing::AnyOf("Device: Q8A1\r\n", "Device: \r\n", "Device: " + longName + "\r\n"));
  }
}

}  // namespace
}  // namespace tavrin
