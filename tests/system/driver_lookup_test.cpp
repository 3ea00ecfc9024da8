#include <fmt/core.h>

#include <list>

#include "simulator/usb/usb_cable.h"
#include "system/printer_fixture.h"

// clang-format off: it builds on windows.h.
#include <winspool.h>
// clang-format on

namespace tavrin::test {
namespace {

using simulator::NetworkPrinter;
using simulator::Printer;
using simulator::UsbCable;

constexpr char kPrintKey[] = R"(SYSTEM\CurrentControlSet\Control\Print\)";
constexpr char kUsbKey[] = R"(SYSTEM\CurrentControlSet\Enum\USB\VID_1234&PID_00AB\)";
constexpr char kSeries8Driver[] = "Pelko QLT Series 8 Card Printer";

void setValue(const std::string& key, const char* name, DWORD type, std::string_view bytes) {
  ASSERT_EQ(RegSetKeyValueA(HKEY_LOCAL_MACHINE, key.c_str(), name, type, bytes.data(),
                            static_cast<DWORD>(bytes.size())),
            ERROR_SUCCESS);
}

void setText(const std::string& key, const char* name, const std::string& text) {
  setValue(key, name, REG_SZ, text + '\0');
}

// A printer in the spooler, with the keys that its driver package would have written.
class WindowsPrinter {
 public:
  explicit WindowsPrinter(std::string name, std::string driver = kSeries8Driver)
      : mName(std::move(name)), mKey(fmt::format(R"({}Printers\{})", kPrintKey, mName)) {
    std::string file = "wineps.drv";
    std::string dataType = "RAW";
    DRIVER_INFO_3A package{.cVersion = 3,
                           .pName = driver.data(),
                           .pDriverPath = file.data(),
                           .pDataFile = file.data(),
                           .pConfigFile = file.data(),
                           .pDefaultDataType = dataType.data()};
    EXPECT_TRUE(AddPrinterDriverExA(nullptr, 3, reinterpret_cast<BYTE*>(&package),
                                    APD_COPY_NEW_FILES | APD_COPY_FROM_DIRECTORY));
    std::string port = "FILE:";
    std::string processor = "WinPrint";
    PRINTER_INFO_2A printer{.pPrinterName = mName.data(),
                            .pPortName = port.data(),
                            .pDriverName = driver.data(),
                            .pPrintProcessor = processor.data(),
                            .pDatatype = dataType.data()};
    mPrinter.reset(AddPrinterA(nullptr, 2, reinterpret_cast<BYTE*>(&printer)));
    EXPECT_TRUE(mPrinter) << GetLastError();
    setText(mKey + R"(\DsSpooler)", "driverName", driver);
  }

  ~WindowsPrinter() {
    DeletePrinter(mPrinter.get());
    for (const std::string& key : {mKey, mDeviceKey}) {
      if (!key.empty()) RegDeleteTreeA(HKEY_LOCAL_MACHINE, key.c_str());
    }
  }

  void putOnNetwork(std::string_view series, DWORD type, std::string_view address,
                    std::string_view packedSerial = {"\0\0\0\0", 4}) {
    mDeviceKey =
        fmt::format(R"({}Monitors\Pelko {} Card Printer Network Port Monitor\Ports\{} port)",
                    kPrintKey, series, mName);
    setText(mKey + R"(\DsSpooler)", "portName", mName + " port");
    setValue(mKey + R"(\PrinterDriverData)", "SerialNumber", REG_DWORD, packedSerial);
    setValue(mDeviceKey, "IPADDRESS", type, address);
  }

  void putOnUsb(const Printer& device, const std::string& instanceId, const std::string& prefix) {
    const auto serial = device.inspect([](auto& state) { return state.identity.packedSerial(); });
    mDeviceKey = kUsbKey + std::to_string(serial.value_or(0));
    setText(mKey + R"(\PnPData)", "DeviceInstanceId", instanceId);
    setText(mDeviceKey, "ParentIdPrefix", prefix);
  }

 private:
  std::string mName;
  std::string mKey;
  std::string mDeviceKey;
  Unique<HANDLE, &ClosePrinter> mPrinter;
};

std::string driverNameOf(const Client& client, const std::string& device) {
  OutText name;
  const HRESULT result = client.job->GetDriverName(_bstr_t(device.c_str()), &name);
  return result == S_OK ? name.str() : outcome(result);
}

std::string noSuchName() {
  return invalidArgument("Open", "Argument 'deviceName' is Empty or NULL.");
}

TEST(DriverLookup, FindsANetworkPrinterUnderTheMonitorOfItsSeries) {
  const std::pair<Family, std::string> cases[] = {{Family::Series7, "QLT Series 7"},
                                                  {Family::Series8, "QLT Series 8"},
                                                  {Family::Series9, "QLT Series 9"},
                                                  {Family::Kv, "KV"}};
  std::list<WindowsPrinter> sameAddress;
  for (const auto& [family, series] : cases) {
    sameAddress.emplace_back("Our " + series).putOnNetwork(series, REG_BINARY, "127.0.0.1");
  }
  for (const auto& [family, series] : cases) {
    const NetworkPrinter printer({.family = family});
    const Client client;
    EXPECT_EQ(driverNameOf(client, "127.0.0.1"), "Our " + series);
    EXPECT_FALSE(client.isOpen());
  }
}

TEST(DriverLookup, TakesEveryFormOfNameAndAddressAndLeavesAnOpenJobOpen) {
  WindowsPrinter number("Number");
  number.putOnNetwork("QLT Series 8", REG_DWORD, "\x0A\x01\x02\xC8");
  WindowsPrinter padded("Padded");
  padded.putOnNetwork("QLT Series 8", REG_BINARY, "2001:db8::7" + std::string(500, '\0'));
  WindowsPrinter wrongType("Wrong type");
  wrongType.putOnNetwork("QLT Series 8", REG_SZ, "10.1.2.4");
  WindowsPrinter uninstalled("Uninstalled");
  uninstalled.putOnNetwork("QLT Series 8", REG_BINARY, "10.1.2.5");
  setText(fmt::format(R"({}Printers\Uninstalled\DsSpooler)", kPrintKey), "driverName", "Gone");

  const Rig rig;
  const std::pair<std::string, std::string> cases[] = {
      {"10.1.2.200", "Number"},  {"Q8A123400001, 10.1.2.200:9100", "Number"},
      {"2001:db8::7", "Padded"}, {"10.1.2.4", "Unknown"},
      {"10.1.2.5", "Unknown"},   {"10.1.2.20", "Unknown"},
      {"10.1.2.200,", "Unknown"}};
  for (const auto& [device, expected] : cases)
    EXPECT_EQ(driverNameOf(rig, device), expected) << device;
  EXPECT_TRUE(rig.isOpen());
}

TEST(DriverLookup, AnswersForAPrinterThatIsOffAndChecksItsArgumentsFirst) {
  WindowsPrinter badges("Badges");
  badges.putOnNetwork("QLT Series 8", REG_BINARY, "127.0.0.1");
  NetworkPrinter printer;
  const Client client;

  EXPECT_EQ(driverNameOf(client, ""),
            invalidArgument("GetDriverName", "Argument 'deviceName' cannot be Empty or NULL."));
  EXPECT_EQ(outcome(client.job->GetDriverName(_bstr_t(L"127.0.0.1"), nullptr)),
            invalidArgument("GetDriverName", "Arguments cannot be NULL."));
  EXPECT_TRUE(printer.commands().empty());

  printer.change([](State& state) { state.identity.model = "Office Laser"; });
  EXPECT_EQ(driverNameOf(client, "127.0.0.1"), "Badges");
  EXPECT_EQ(driverNameOf(client, "Lobby,"), "Unknown");
}

TEST(DriverLookup, OpenTakesTheNameOfAWindowsPrinterOnTheNetwork) {
  const NetworkPrinter series8;
  const NetworkPrinter series7({.address = "127.0.0.2", .family = Family::Series7});
  WindowsPrinter lobby("Lobby");
  lobby.putOnNetwork("QLT Series 8", REG_BINARY, "127.0.0.1");
  WindowsPrinter office("Office", "Pelko QLT Series 7 Card Printer");
  office.putOnNetwork("QLT Series 7", REG_DWORD, {"\x7F\0\0\x02", 4}, "\x01\x20\x08\x02");
  WindowsPrinter portless("Portless");
  portless.putOnNetwork("KV", REG_BINARY, "127.0.0.1", "\x01\x20\x08\x02");
  WindowsPrinter laser("Laser", "Office Laser");
  laser.putOnNetwork("QLT Series 8", REG_BINARY, "127.0.0.1");

  Client client;
  const std::string notAvailable = failure("Open", 65003, "SDK: Device not available.\r\n");
  EXPECT_EQ(outcome(client.open("Portless")), noSuchName());
  EXPECT_EQ(outcome(client.open("Laser")), notAvailable);  // these two are tried on USB
  EXPECT_EQ(outcome(client.open("LOBBY")), notAvailable);

  ASSERT_TRUE(ok(client.open("Office")));
  EXPECT_FALSE(series7.commands().empty());
  EXPECT_TRUE(series8.commands().empty());
  ASSERT_TRUE(ok(client.job->Close()));
  ASSERT_TRUE(ok(client.open("Lobby")));
  EXPECT_FALSE(series8.commands().empty());
}

TEST(DriverLookup, LinksUsbPrintersInBothDirectionsByTheirParentId) {
  Printer left(Family::Series8, "Q8A123400001");
  Printer right(Family::Series8, "Q8A123400002");
  Printer bare(Family::Series8, "Q8A123400003");
  UsbCable cables[] = {UsbCable(left), UsbCable(right), UsbCable(bare)};
  WindowsPrinter first("Left");
  first.putOnUsb(left, R"(USBPRINT\PELKO\7&1A2B&0&USB001)", "7&1a2b&0");
  WindowsPrinter second("Right");
  second.putOnUsb(right, "USBPRINT\\" + std::string(300, 'X') + R"(\7&3C4D&0&USB002)", "7&3c4d&0");
  WindowsPrinter blank("Blank");
  blank.putOnUsb(bare, "", "");

  Client client;
  // A null pointer is refused before the printers are asked who they are.
  const ULONG asked = cables[1].port().activity().idRequests;
  EXPECT_EQ(outcome(client.job->Open(_bstr_t(L"Right"), nullptr)),
            invalidArgument("Open", "Arguments cannot be NULL."));
  EXPECT_EQ(cables[1].port().activity().idRequests, asked);

  ASSERT_TRUE(ok(client.open("Right")));
  EXPECT_FALSE(right.commands(Code::GetStatus).empty());
  EXPECT_TRUE(left.commands(Code::GetStatus).empty());
  ASSERT_TRUE(ok(client.job->Close()));
  EXPECT_EQ(outcome(client.open("Blank")), noSuchName());

  EXPECT_EQ(driverNameOf(client, "Q8A123400001"), "Left");
  EXPECT_EQ(driverNameOf(client, "Q8A123400002"), "Right");
  EXPECT_EQ(driverNameOf(client, "Q8A123400002,"), "Unknown");
  EXPECT_EQ(driverNameOf(client, "Q8A123400003"), "Unknown");
}

}  // namespace
}  // namespace tavrin::test
