// Listing, opening and closing.
#include <future>

#include "core/mutex.h"
#include "link/printer/scripted_printer.h"

namespace tavrin {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

// Adds printers to plug in and two helpers that turn a thrown Error and the model flags into
// values that can be compared. The USB and the network printer share configVars, which is why
// several tests check that one does not disturb the other's identity.
class Enumeration : public ScriptedPrinters {
 protected:
  // Vendor and model differ between the three, so the vendor and flags left in configVars show
  // whose identity was taken.
  void plugInThree() {
    plugIn(R"(\\?\usb#a)", "MFG:Pelko Technologies;MDL:QLT Series 7;SN:A;");
    plugIn(R"(\\?\usb#b)", "MFG:Digital Card Printer;MDL:QLT Series 8;SN:B;");
    plugIn(R"(\\?\usb#c)", "MFG:Pelko Technologies;MDL:RDX 1;SN:C;");
  }

  // Without a failure this returns a default Error, whose id is 0. Exceptions of another type pass
  // through and fail the test.
  template <class Action>
  static Error failureOf(Action action) {
    try {
      action();
    } catch (const Error& error) {
      return error;
    }
    return {};
  }

  // One letter for each flag that is set, in a fixed order, so a comparison also catches a flag
  // left over from another printer.
  std::string modelFlags() const {
    return fmt::format("{}{}{}{}{}", configVars.isAstrel ? "A" : "", configVars.isBorvan ? "B" : "",
                       configVars.isCeldra ? "C" : "", configVars.isDunmir ? "D" : "",
                       configVars.isPrintFarm ? "F" : "");
  }
};

TEST_F(Enumeration, ListsTheCardPrintersOnUsbThatCanBeOpened) {
  plugIn(R"(\\?\usb#packed)", "MFG:Pelko Technologies;MDL:VKR KV300;SN:375668792");
  plugIn(R"(\\?\usb#laser)", "MFG:Office;MDL:Laser;");
  plugIn(R"(\\?\usb#label)", "MFG:Pelko Technologies;MDL:Label 2;SN:L;");
  plugInThree();
  // The laser and the label printer are dropped by what they report, b because it can't be opened.
  // They still count among the six discovered devices.
  usbStream.refused = {R"(\\?\usb#b)"};

  EXPECT_THAT(usb.enumeratePrinters(), ElementsAre("K3C123400056", "A", "C"));
  EXPECT_EQ(usb.getDiscoveredDevices().size(), 6U);
  // The active name follows the device tried last, without the path's prefix, and stays after the
  // listing.
  EXPECT_EQ(TVQPrn::getActivePrinterName(), "usb#c");
  EXPECT_THAT(usbStream.writes, IsEmpty());
  EXPECT_FALSE(usbStream.isOpen());
}

TEST_F(Enumeration, AUsbPrinterWithoutASerialNumberIsAskedForItAndInheritsNone) {
  plugIn(R"(\\?\usb#asked)", "MFG:Pelko Technologies;MDL:QLT Series 7;");
  plugIn(R"(\\?\usb#mute)", "MFG:Pelko Technologies;MDL:QLT Series 7;");
  services.readIdentity = [&](TVQPrn& printer, TQXResponse& record, Error& failure) {
    // The printer doesn't count as open during a listing, so the command has to skip the check
    // that would refuse it.
    const std::string reply = printer.getPrinterID(4096, record, failure, CheckOpen::No);
    if (failure.isOk()) configVars.serNum = reply;
  };
  // Keyed by the order of commands: the listing asks both printers (0 and 1), then the open asks
  // the first again (2) and fails. The second must show as invalid and not with "ASKED", which is
  // still in the shared configVars.
  usbStream.answers = {{0, {.data = "ASKED"}}, {1, {.error = 3002}}, {2, {.error = 3002}}};

  EXPECT_THAT(usb.enumeratePrinters(), ElementsAre("ASKED", "[INVALID]"));

  EXPECT_EQ(failureOf([&] { usb.open("ASKED"); }).getID(), 3002);
  EXPECT_FALSE(usbStream.isOpen());
}

TEST_F(Enumeration, AnUnreadableIdentityDoesNotStopTheSearchForAnotherPrinter) {
  plugIn(R"(\\?\usb#garbled)", "MFG:Pelko Technologies;MDL:QLT Series 7;");
  plugInThree();
  // These two ids mean going on to the next printer, unlike 3002 in the test above, which ends the
  // open.
  for (const std::int32_t id : {65009, 65010}) {
    services.readIdentity = [id](TVQPrn&, TQXResponse&, Error& failure) { failure.set("", id); };
    EXPECT_EQ(failureOf([&] { usb.open("B"); }).getID(), 0);
    // Needed for the second round, as an open on a printer that is already open is refused.
    usb.close();
  }
}

TEST_F(Enumeration, ListsNetworkPrintersWithTheirPorts) {
  enetStream.devices = {{"10.0.0.1", 0},
                        {"10.0.0.2J", 40000},
                        {"10.0.0.3", 1},
                        {"fd00::4", 9200},
                        {"fe80::5%3", 9300}};
  enetStream.deviceIds = {{"10.0.0.1", "MFG:Pelko Technologies;MDL:QLT Series 7;SN:123;"},
                          {"10.0.0.2", "MFG:Pelko Technologies;MDL:VKR KV300;SN:375668792"},
                          {"fd00::4", "MFG:Pelko;MDL:QLT Series 8"},
                          {"fe80::5%3", "MFG:Pelko;MDL:QLT Series 8;SN:Q8A000000005"}};

  // An IPv6 address with a zone has its port behind the zone.
  EXPECT_THAT(enet.enumeratePrinters(),
              ElementsAre("123, 10.0.0.1:9100", "K3C123400056, 10.0.0.2:40000",
                          "[INVALID], [fd00::4]:9200", "Q8A000000005, fe80::5%3:9300"));
  EXPECT_EQ(enetStream.log.at(0), "snmp 10.0.0.1:9100 1.3.6.1.4.1.2699.1.2.1.2.1.1.3.1");
  // The marked address is queried on port 161, the unmarked one above on 9100. Neither query uses
  // the 40000 that is listed.
  EXPECT_EQ(enetStream.log.at(1), "snmp 10.0.0.2:161 1.3.6.1.4.1.2699.1.2.1.2.1.1.3.1");
}

TEST_F(Enumeration, AListingWaitsForWhoeverIsUsingADevice) {
  plugInThree();
  std::future<std::vector<std::string>> listing;
  {
    // The name is built from the active printer name, so this blocks the listing when it reaches
    // b. The listing needs its own thread, since a Windows mutex lets the thread that owns it in
    // again.
    const MutexLock inUse("Global\\<<<QLT-Mutex-usb#b>>>");
    listing = std::async(std::launch::async, [&] { return usb.enumeratePrinters(); });
    EXPECT_EQ(listing.wait_for(200ms), std::future_status::timeout);
  }
  EXPECT_THAT(listing.get(), ElementsAre("A", "B", "C"));
}

TEST_F(Enumeration, AnOpenDoesNotWaitForWhoeverIsUsingAnotherDevice) {
  plugInThree();
  usbStream.refused = {R"(\\?\usb#a)"};
  std::future<void> opening;
  {
    const MutexLock inUse("Global\\<<<QLT-Mutex-usb#a>>>");
    opening = std::async(std::launch::async, [&] { usb.open("B"); });
    // Returns as soon as the open is done. An open that waited for a would fail here after five
    // seconds and then finish once the lock is gone, instead of hanging the test.
    EXPECT_EQ(opening.wait_for(5s), std::future_status::ready);
  }
  opening.get();
  EXPECT_TRUE(usb.isOpen());
}

TEST_F(Enumeration, ListingLeavesAPrinterThatIsOpenOnTheNetworkAsItWas) {
  openEnet();
  configVars.firmwareVersion = "1.2";
  plugInThree();
  enetStream.devices = {{"10.0.0.1", 9100}};
  enetStream.deviceIds["10.0.0.1"] = "MFG:Pelko Technologies;MDL:QLT Series 7;SN:OTHER;";
  // Leaves the connection up, so that the listings begin while the network printer is in the
  // middle of using its stream.
  enet.getVolumeList(0, 100, response, error, CloseComm::No);

  EXPECT_THAT(usb.enumeratePrinters(), ElementsAre("A", "B", "C"));
  EXPECT_THAT(enet.enumeratePrinters(), ElementsAre("OTHER, 10.0.0.1:9100"));

  EXPECT_EQ(configVars.serNum, "FIVE");
  EXPECT_EQ(configVars.firmwareVersion, "1.2");
  EXPECT_EQ(modelFlags(), "AC");
  EXPECT_EQ(TVQPrn::getActivePrinterName(), "10.0.0.5_9200");
  enetStream.forget();
  enet.clearError(response, error);
  EXPECT_EQ(enetStream.log.at(0), "open 10.0.0.5:9200");
  enet.close();
  EXPECT_THAT(services.markerFiles, IsEmpty());
}

// No device has the serial number D, so the search runs through to c, and the active name moves
// along although the network printer is open.
TEST_F(Enumeration, AnOpenNamesTheLockAfterEachDeviceThatItTriesEvenWhileAnotherIsOpen) {
  openEnet();
  plugInThree();
  EXPECT_EQ(failureOf([&] { usb.open("D"); }).getID(), 65003);
  EXPECT_EQ(TVQPrn::getActivePrinterName(), "usb#c");
}

TEST_F(Enumeration, OpenStopsAtItsUsbPrinterAndTakesOnlyThatOnesIdentity) {
  plugInThree();
  usb.open("B");

  // Each candidate is opened and closed to identify it, and the match is then opened again for
  // use. The search never gets to c.
  EXPECT_THAT(usbStream.log, ElementsAre(R"(open \\?\usb#a)", "close", R"(open \\?\usb#b)", "close",
                                         R"(open \\?\usb#b)"));
  EXPECT_TRUE(usb.isOpen());
  EXPECT_EQ(configVars.vendor, "Digital Card Printer");
  EXPECT_EQ(modelFlags(), "A");
  EXPECT_EQ(TVQPrn::getActivePrinterName(), "usb#b");
  EXPECT_THAT(services.markerFiles, ElementsAre(Pair(R"(\\?\usb#b)", "B")));

  // 65002 is the refusal while this object already has a printer open. It has to come before any
  // change to the identity of B.
  EXPECT_EQ(failureOf([&] { usb.open("A"); }).getID(), 65002);
  EXPECT_EQ(failureOf([&] { usb.enumeratePrinters(); }).getID(), 65002);
  EXPECT_EQ(configVars.serNum, "B");
  EXPECT_TRUE(usb.isOpen());
}

TEST_F(Enumeration, AUsbPrinterThatAnotherProcessHoldsStopsOnlyItsOwnOpen) {
  plugInThree();
  usb.enumeratePrinters();
  usbStream.refused = {R"(\\?\usb#a)"};
  // Stands for the marker of the process that holds a. The failed open must not delete it, as it
  // belongs to that process.
  services.markerFiles = {{R"(\\?\usb#a)", "A"}};

  EXPECT_EQ(failureOf([&] { usb.open("A"); }).getID(), 65003);
  EXPECT_FALSE(usbStream.isOpen());
  EXPECT_THAT(services.markerFiles, ElementsAre(Pair(R"(\\?\usb#a)", "A")));

  usb.open("C");
  EXPECT_TRUE(usb.isOpen());
  EXPECT_EQ(modelFlags(), "F");
}

TEST_F(Enumeration, AnUnpluggedPrinterClosesAndCannotBeOpenedAgain) {
  openUsb();
  usbStream.close();
  usbStream.devices.clear();
  // The printer's close() is not called here: the marker must be gone once isOpen() has reported
  // the loss.
  EXPECT_FALSE(usb.isOpen());
  EXPECT_THAT(services.markerFiles, IsEmpty());

  EXPECT_EQ(failureOf([&] { usb.open("ONE"); }).getID(), 65003);
  EXPECT_THAT(services.markerFiles, IsEmpty());
}

TEST_F(Enumeration, ANetworkPrinterIsOpenedByItsAddressOrItsSerialNumber) {
  enetStream.deviceIds["kv.lan"] = "MFG:Pelko Technologies;MDL:VKR KV100;SN:KV;";
  EXPECT_EQ(failureOf([&] { enet.open("KV"); }).getID(), 65003);  // no host yet
  enetStream.setHost("kv.lan");
  enetStream.setPort(50000);
  EXPECT_EQ(failureOf([&] { enet.open("other"); }).getID(), 65003);

  // Either the host and port joined by an underscore or the serial number will do. The open itself
  // only sends the SNMP query, on 9100 and not on the printer's port; no connection is made yet.
  for (const char* name : {"kv.lan_50000", "KV"}) {
    enetStream.forget();
    enet.open(name);
    EXPECT_THAT(enetStream.log, ElementsAre("snmp kv.lan:9100 1.3.6.1.4.1.2699.1.2.1.2.1.1.3.1"));
    EXPECT_EQ(enet.getPrinterName(), "KV");
    EXPECT_EQ(modelFlags(), "BD");
    EXPECT_EQ(TVQPrn::getActivePrinterName(), "kv.lan_50000");
    EXPECT_THAT(services.markerFiles, ElementsAre(Pair("kv.lan_50000", "KV")));
    enet.close();
  }
}

// In a listing the J would be cut off and the query sent to port 161. A host that the user set may
// really end in J, so here it stays whole and is asked on 9100.
TEST_F(Enumeration, AnOpenTakesItsHostAsItIsThoughItEndsInDiscoverysMark) {
  enetStream.deviceIds["labJ"] = "MFG:Pelko Technologies;MDL:VKR KV100;SN:KV;";
  enetStream.setHost("labJ");
  enet.open("KV");
  EXPECT_THAT(enetStream.log, ElementsAre("snmp labJ:9100 1.3.6.1.4.1.2699.1.2.1.2.1.1.3.1"));
  EXPECT_THAT(services.markerFiles, ElementsAre(Pair("labJ_9100", "KV")));
}

TEST_F(Enumeration, DestroyingAnOpenPrinterObjectClosesIt) {
  plugInThree();
  // The temporary is destroyed at the end of this statement, so the checks below see what its
  // destructor left.
  TVQPrn(usbStream, configVars, jobVars, services).open("A");
  EXPECT_FALSE(usbStream.isOpen());
  EXPECT_THAT(services.markerFiles, IsEmpty());
}

}  // namespace
}  // namespace tavrin
