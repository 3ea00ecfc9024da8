// The printer object, the USB stream and simulated printers together.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/text.h"
#include "link/printer/fake_services.h"
#include "link/printer/tvq_prn.h"
#include "link/stream/usb_stream.h"
#include "simulator/usb/usb_cable.h"
#include "state/configuration_variables.h"
#include "state/job_variables.h"
#include "support/eventually.h"

namespace tavrin {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using simulator::Family;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

constexpr const char* kFirst = "K3C123400567";  // its device id holds this in packed form
constexpr const char* kSecond = "Q8A123400567";
constexpr std::string_view kDocument = "<tqw_job/>";

class PrinterOverUsb : public testing::Test {
 protected:
  PrinterOverUsb() {
    stream.setReadTimeout(60s);
    stream.setWriteTimeout(60s);
  }

  std::int32_t errorOfOpening(std::string_view name) {
    try {
      usb.open(name);
      return 0;
    } catch (const Error& thrown) {
      return thrown.getID();
    }
  }

  std::int32_t errorOfPrinting(std::string_view document = kDocument) {
    TQXResponse response;
    Error error;
    usb.sendJob(JobType::Card, asBytes(document), SendLayers::Yes, response, error);
    return error.getID();
  }

  simulator::Printer first{Family::Kv};
  simulator::Printer second{Family::Series8};
  simulator::UsbCable firstCable{first};
  simulator::UsbCable secondCable{second};

  TVQWinUSBStream stream;
  ConfigurationVariables configVars;
  JobVariables jobVars;
  FakeServices services;
  TVQPrn usb{stream, configVars, jobVars, services};
};

TEST_F(PrinterOverUsb, ListsOnlyCardPrintersAndLeavesAllClosed) {
  simulator::UsbPort stranger({.instance = "Laser"});
  stranger.setDeviceId("MFG:Maker;MDL:Office Laser;");
  stranger.plugIn();

  EXPECT_THAT(usb.enumeratePrinters(), ElementsAre(kFirst, kSecond));
  EXPECT_THAT(usb.getDiscoveredDevices(), SizeIs(3));
  for (const auto* port : {&firstCable.port(), &stranger, &secondCable.port()}) {
    EXPECT_EQ(port->activity().openHandles, 0u);
  }
}

TEST_F(PrinterOverUsb, OpensOnePrinterWhileAnotherIsHeld) {
  firstCable.port().setHeld(true);
  EXPECT_THAT(usb.enumeratePrinters(), ElementsAre(kSecond));
  EXPECT_EQ(errorOfOpening(kFirst), 65003);
  EXPECT_EQ(secondCable.port().activity().openHandles, 0u);

  EXPECT_EQ(errorOfOpening(kSecond), 0);
  EXPECT_TRUE(usb.isOpen());
  EXPECT_EQ(configVars.model, "QLT Series 8");
}

TEST_F(PrinterOverUsb, SendsAJobByteForByte) {
  usb.open(kSecond);
  EXPECT_EQ(errorOfPrinting(), 0);
  EXPECT_EQ(asText(second.connections().at(0).received),
            "TQX1\xA0\0\0\0\0\0\0\0\x04\0\0\0\x2A\0\0\0"
            "TQX1\xA1\0\x01\0\0\0\0\0\x1A\0\0\0PLK1BGJB\0\0\x01\0\x0A\0\0\0<tqw_job/>"
            "TQX1\xA1\0\x01\0\0\0\0\0\x10\0\0\0PLK1ENJB\0\0\0\0\0\0\0\0"
            "TQX1\xA2\0\0\0\0\0\0\0\0\0\0\0"s);
  EXPECT_THAT(first.commands(), IsEmpty());
}

TEST_F(PrinterOverUsb, SendsAnImageOfSeveralPackets) {
  std::vector<std::uint8_t> image(2'000'000);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i % 251);
  usb.open(kSecond);
  usb.graphicsLayers() = {{.ref = 1, .imageData = image}};

  EXPECT_EQ(errorOfPrinting(R"(<tqw_job><graphic type="bmp">1</graphic></tqw_job>)"), 0);
  EXPECT_TRUE(second.jobs().at(0).images.at(0).data == image);
}

TEST_F(PrinterOverUsb, FailsAJobThatIsUnpluggedAndPrintsAgainAfterTheReturn) {
  usb.open(kSecond);
  second.inject({.kind = simulator::FaultKind::Cut, .command = simulator::Code::WriteData});
  EXPECT_EQ(errorOfPrinting(), 65004);
  EXPECT_TRUE(eventually([&] { return !usb.isOpen(); }));
  EXPECT_EQ(errorOfPrinting(), 65001);

  secondCable.plugIn();
  EXPECT_TRUE(eventually([&] { return usb.getConnectionState() == ConnectionState::Connected; }));
  usb.open(kSecond);
  EXPECT_EQ(errorOfPrinting(), 0);
  EXPECT_THAT(second.jobs(), SizeIs(1));
}

}  // namespace
}  // namespace tavrin
