// The USB stream against a bare simulated device, through SetupAPI, overlapped I/O and real
// device notifications.
#include "link/stream/usb_stream.h"

#include <windows.h>

#include <dbt.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <future>

#include "core/text.h"
#include "simulator/usb/usb_port.h"
#include "support/eventually.h"

namespace tavrin {
namespace {

using namespace std::chrono_literals;
using simulator::UsbPort;
using testing::_;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;

constexpr auto kLong = 10min;  // a time-out that no test waits for
constexpr auto kConnected = ConnectionState::Connected;
constexpr auto kDisconnected = ConnectionState::Disconnected;

std::vector<HWND> notificationWindows() {
  std::vector<HWND> windows;
  HWND window = nullptr;
  while ((window = FindWindowExW(HWND_MESSAGE, window, nullptr, L"USBPrinterWnd")) != nullptr) {
    windows.push_back(window);
  }
  return windows;
}

TEST(UsbEnumeration, ListsThePrintersThatArePluggedIn) {
  UsbPort located({.instance = "A", .location = "Port 1", .friendlyName = "x", .description = "y"});
  UsbPort named({.instance = "B", .friendlyName = std::string(70, 'n'), .description = "y"});
  UsbPort described({.instance = "C", .description = "USB Printing Support"});
  UsbPort withoutId({.instance = "D", .hardwareId = ""});
  UsbPort tooLong({.instance = std::string(63, 'E')});
  UsbPort unplugged({.instance = "F"});
  for (UsbPort* port : {&located, &named, &described, &withoutId, &tooLong}) port->plugIn();
  ASSERT_EQ(tooLong.path().size(), 128u);

  const char* id = R"(USB\VID_1234&PID_00AB&REV_0100)";
  const char* first = R"(\\?\usb#vid_1234&pid_00ab#a#{28d78fad-5a12-11d1-ae5b-0000f803a8c2})";
  EXPECT_THAT(
      enumPrinters(256),
      ElementsAre(FieldsAre(first, id, "Port 1"), FieldsAre(named.path(), id, std::string(63, 'n')),
                  FieldsAre(described.path(), id, "USB Printing Support")));
  EXPECT_THAT(enumPrinters(1), ElementsAre(FieldsAre(first, id, "Port 1")));
  EXPECT_FALSE(TVQWinUSBStream().open({tooLong.path()}));
}

TEST(UsbEnumeration, ReadsTheIdsFromAHardwareId) {
  EXPECT_EQ(getVidPid(R"(usb\vid_12345&pid_0aZ1)"), VidPid(0x1234, 0x0A));
  EXPECT_EQ(getVidPid(R"(USB\VID_1234&REV_0100)"), std::nullopt);
}

class UsbStream : public testing::Test {
 protected:
  void SetUp() override {
    port.setDeviceId("MFG:Maker;CMD:X;MDL:Card Printer 7;SN:A1B2C3;");
    port.plugIn();
    stream.setReadTimeout(kLong);
    stream.setWriteTimeout(kLong);
    ASSERT_THAT(stream.enumerateDevices(), ElementsAre(DeviceAddress{port.path()}));
    ASSERT_TRUE(stream.open({port.path()}));
  }

  std::future<Transfer> startRead() {
    return std::async(std::launch::async, [this] { return stream.read(buffer); });
  }

  std::future<Transfer> startWrite(std::span<const std::uint8_t> bytes) {
    return std::async(std::launch::async, [this, bytes] { return stream.write(bytes); });
  }

  bool readIsPending() {
    return eventually([this] { return port.activity().pendingReads == 1; });
  }

  UsbPort port{{.instance = "MixedCase"}};
  TVQWinUSBStream stream;
  std::array<std::uint8_t, 8> buffer{};
};

TEST_F(UsbStream, KnowsItsPrinterOnlyWhileOpen) {
  EXPECT_THAT(stream.getIdentity(), FieldsAre("Maker", "Card Printer 7", "A1B2C3"));
  EXPECT_THAT(stream.getIdentity(), FieldsAre("Maker", "Card Printer 7", "A1B2C3"));
  EXPECT_EQ(port.activity().idRequests, 1u);
  EXPECT_EQ(stream.getVendorId(), 0x1234u);
  EXPECT_EQ(stream.getProductId(), 0xABu);
  EXPECT_EQ(stream.getConnectionState(), kConnected);

  stream.close();
  EXPECT_EQ(port.activity().openHandles, 0u);
  EXPECT_EQ(stream.getConnectionState(), kDisconnected);
  EXPECT_EQ(stream.getIdentity(), DeviceIdentity());
  EXPECT_EQ(stream.getVendorId(), 0u);
  EXPECT_THAT(stream.write(asBytes("x")), FieldsAre(0, 65001));
  EXPECT_THAT(stream.read(buffer), FieldsAre(0, 65001));
}

TEST_F(UsbStream, BoundsTheDeviceId) {
  // It fills the request's 1024 bytes, so nothing terminates it.
  const std::string start = "MFG:M;MDL:" + std::string(70, 'm') + ';';
  port.setDeviceId(start + std::string(1024 - start.size() - 6, ';') + "SN:123456;");
  EXPECT_THAT(stream.getIdentity(), FieldsAre("M", std::string(63, 'm'), "123"));

  port.setDeviceId(std::string("MDL:Alone;SN:7\0MFG:Rubbish;", 27));
  ASSERT_TRUE(stream.open({port.path()}));
  EXPECT_THAT(stream.getIdentity(), FieldsAre("", "", "7"));
}

TEST_F(UsbStream, AsksForTheDeviceIdFiveTimes) {
  port.refuseIdRequests(6);
  EXPECT_EQ(stream.getDeviceIdString(), "");
  EXPECT_EQ(port.activity().idRequests, 5u);
  EXPECT_EQ(stream.getDeviceIdString(), "MFG:Maker;CMD:X;MDL:Card Printer 7;SN:A1B2C3;");
}

TEST_F(UsbStream, KeepsOthersOut) {
  USBPrinter intruder;
  intruder.open(port.path(), USBPrinter::Sharing::Shared);
  port.send(asBytes("12345678"));
  EXPECT_EQ(intruder.read(buffer, kLong).count, 0u);
  EXPECT_EQ(stream.read(buffer).count, 8u);
}

TEST_F(UsbStream, StaysClosedWhileThePrinterIsHeld) {
  port.setHeld(true);
  EXPECT_FALSE(stream.open({port.path()}));
  EXPECT_FALSE(stream.isOpen());
  EXPECT_EQ(stream.getConnectionState(), kDisconnected);

  port.setHeld(false);
  EXPECT_TRUE(stream.open({port.path()}));
}

TEST_F(UsbStream, WritesEveryByte) {
  std::vector<std::uint8_t> sent(300'001);
  for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<std::uint8_t>(i % 251);
  auto write = startWrite(sent);

  std::vector<std::uint8_t> received;
  while (received.size() < sent.size()) std::ranges::copy(port.receive(), back_inserter(received));
  EXPECT_THAT(write.get(), FieldsAre(300'001, 0));
  EXPECT_TRUE(received == sent);
}

TEST_F(UsbStream, FillsAReadFromSeveralTransfers) {
  port.send(asBytes("123"));
  port.send({});
  auto read = startRead();
  ASSERT_TRUE(readIsPending());
  port.send(asBytes("45678next one"));
  EXPECT_THAT(read.get(), FieldsAre(8, 0));
  EXPECT_EQ(asText(buffer), "12345678");

  EXPECT_THAT(stream.read(buffer), FieldsAre(8, 0));
  EXPECT_EQ(asText(buffer), "next one");
}

TEST_F(UsbStream, GivesUpAtTheTimeoutAndLeavesNothingPending) {
  stream.setWriteTimeout(50ms);
  EXPECT_THAT(stream.write(asBytes("x")), FieldsAre(0, 65004));

  stream.setReadTimeout(200ms);
  for (const bool answersEmptyReads : {false, true}) {
    SCOPED_TRACE(answersEmptyReads);
    port.setAnswersEmptyReads(answersEmptyReads);
    const auto start = std::chrono::steady_clock::now();
    const auto emptyReads = port.activity().emptyReads;
    EXPECT_THAT(stream.read(buffer), FieldsAre(0, 65004));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 150ms);
    // The wait costs no processor: an empty answer is followed by a pause.
    EXPECT_LT(port.activity().emptyReads - emptyReads, 300u);

    port.send(asBytes("123"));
    EXPECT_THAT(stream.read(buffer), FieldsAre(3, 65007));
  }
  EXPECT_THAT(port.activity(), FieldsAre(1, 0, 0, 0, _));
}

TEST_F(UsbStream, LetsAnotherThreadCancelATransfer) {
  for (const bool answersEmptyReads : {false, true}) {
    port.setAnswersEmptyReads(answersEmptyReads);
    auto read = startRead();
    ASSERT_TRUE(eventually([&] {
      stream.cancelIo();
      return read.wait_for(0s) == std::future_status::ready;
    }));
    EXPECT_THAT(read.get(), FieldsAre(0, 65004));
  }

  port.setAnswersEmptyReads(false);
  auto later = startRead();
  ASSERT_TRUE(readIsPending());
  port.send(asBytes("12345678"));
  EXPECT_THAT(later.get(), FieldsAre(8, 0));
}

TEST_F(UsbStream, ClosesWhenUnpluggedInMidReadAndNoticesTheReturn) {
  auto read = startRead();
  ASSERT_TRUE(readIsPending());
  port.unplug();
  EXPECT_THAT(read.get(), FieldsAre(0, 65004));
  EXPECT_TRUE(eventually([&] { return !stream.isOpen(); }));
  EXPECT_EQ(stream.getConnectionState(), kDisconnected);
  EXPECT_THAT(stream.enumerateDevices(), IsEmpty());

  port.plugIn();
  EXPECT_TRUE(eventually([&] { return stream.getConnectionState() == kConnected; }));
  EXPECT_FALSE(stream.isOpen());

  ASSERT_TRUE(stream.open({port.path()}));
  port.send(asBytes("12345678"));
  EXPECT_THAT(stream.read(buffer), FieldsAre(8, 0));
}

TEST_F(UsbStream, HeedsOnlyItsOwnPrinter) {
  UsbPort otherPort({.instance = "Other"});
  otherPort.plugIn();
  TVQWinUSBStream other;
  TVQWinUSBStream unused;
  ASSERT_TRUE(other.open({otherPort.path()}));

  otherPort.unplug();
  EXPECT_TRUE(eventually([&] { return !other.isOpen(); }));
  EXPECT_TRUE(stream.isOpen());

  stream.close();
  otherPort.plugIn();
  EXPECT_TRUE(eventually([&] { return other.getConnectionState() == kConnected; }));
  EXPECT_EQ(stream.getConnectionState(), kDisconnected);
  EXPECT_EQ(unused.getConnectionState(), kDisconnected);
}

TEST_F(UsbStream, KeepsWatchingItsPrinterWhileItProbesAnother) {
  UsbPort otherPort({.instance = "Other"});
  otherPort.plugIn();
  port.unplug();
  ASSERT_TRUE(eventually([&] { return !stream.isOpen(); }));

  ASSERT_TRUE(stream.probe({otherPort.path()}));
  EXPECT_EQ(stream.getConnectionState(), kDisconnected);
  stream.close();
  EXPECT_EQ(stream.getConnectionState(), kDisconnected);

  ASSERT_TRUE(stream.probe({otherPort.path()}));
  port.plugIn();
  EXPECT_TRUE(eventually([&] { return stream.getConnectionState() == kConnected; }));
  otherPort.unplug();
  EXPECT_TRUE(eventually([&] { return !stream.isOpen(); }));
  EXPECT_EQ(stream.getConnectionState(), kConnected);
  EXPECT_EQ(otherPort.activity().openHandles, 0u);

  otherPort.plugIn();
  ASSERT_TRUE(stream.probe({otherPort.path()}));
  port.unplug();
  EXPECT_TRUE(eventually([&] { return stream.getConnectionState() == kDisconnected; }));
  EXPECT_TRUE(stream.isOpen());
}

// Wine never announces a removal beforehand, so the notices are sent by hand.
TEST_F(UsbStream, ReleasesAPrinterThatIsAboutToBeRemoved) {
  struct {
    DEV_BROADCAST_DEVICEINTERFACE_W head;
    wchar_t restOfName[200];
  } notice{{.dbcc_size = sizeof notice, .dbcc_devicetype = DBT_DEVTYP_VOLUME}};
  auto* name = reinterpret_cast<wchar_t*>(reinterpret_cast<char*>(&notice) +
                                          offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name));
  std::ranges::copy(toUpper(port.path()), name);
  const auto notify = [window = notificationWindows().at(0)](WPARAM event, void* data) {
    return SendMessageW(window, WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(data));
  };
  auto read = startRead();
  ASSERT_TRUE(readIsPending());

  EXPECT_EQ(notify(DBT_DEVICEQUERYREMOVE, nullptr), 0);
  EXPECT_EQ(notify(DBT_DEVICEQUERYREMOVE, &notice), 0);
  notice.head.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  EXPECT_EQ(notify(DBT_CUSTOMEVENT, &notice), 0);
  EXPECT_TRUE(stream.isOpen());

  EXPECT_EQ(notify(DBT_DEVICEQUERYREMOVE, &notice), 1);
  EXPECT_THAT(read.get(), FieldsAre(0, 65004));
  EXPECT_THAT(port.activity(), FieldsAre(0, 0, 0, 0, _));
}

// Wine hands out the lowest free handles, so those that leak push new ones up.
std::uintptr_t handleWatermark() {
  std::array<Handle, 200> events;
  for (Handle& event : events) event.reset(CreateEventA(nullptr, FALSE, FALSE, nullptr));
  return reinterpret_cast<std::uintptr_t>(events.back().get()) / 4;
}

TEST_F(UsbStream, LeavesNothingBehind) {
  stream.close();
  const std::vector<HWND> windows = notificationWindows();
  const std::uintptr_t watermark = handleWatermark();

  for (int round = 0; round < 30; ++round) {
    std::array<wchar_t, 100> className{};
    {
      std::array<TVQWinUSBStream, 3> streams;
      ASSERT_TRUE(streams[0].open({port.path()}));
      const std::vector<HWND> all = notificationWindows();
      ASSERT_EQ(all.size(), 4u);
      GetClassNameW(all[all[0] == windows[0] ? 1 : 0], className.data(), className.size());
    }
    WNDCLASSW description;
    ASSERT_FALSE(GetClassInfoW(GetModuleHandleW(nullptr), className.data(), &description));
  }
  EXPECT_EQ(notificationWindows(), windows);
  EXPECT_EQ(port.activity().openHandles, 0u);
  EXPECT_LT(handleWatermark(), watermark + 10);
}

}  // namespace
}  // namespace tavrin
