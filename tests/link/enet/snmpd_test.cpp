// Against net-snmp's agent. with-snmpd starts the two that these tests expect.
#include <gmock/gmock.h>

#include "link/stream/enet_stream.h"

namespace tavrin {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::Field;
using testing::StartsWith;
using testing::UnorderedElementsAre;

// Each test gets a stream of its own, so a host, IP version or discovery setting made in one does
// not reach the next.
class Snmpd : public testing::Test {
 protected:
  TVQWinENETStream mStream;
};

TEST_F(Snmpd, AnswersAQueryOverBothIpVersionsAndOnAnyPort) {
  const DeviceAddress agents[] = {{"192.0.2.10", 161}, {"192.0.2.10", 9100}, {"2001:db8::10", 161}};
  for (const auto& [address, port] : agents) {
    OidTable table = {{"1.3.6.1.4.1.2699.1.2.1.2.1.1.3.2"},
                      {"1.3.6.1.4.1.2699.1.2.1.1.2.0"},
                      {"1.3.6.1.4.1.2699.1.2.1.3.1.1.6.2.1"}};
    ASSERT_TRUE(mStream.sendRecvSnmp(address, port, table)) << address << ' ' << port;
    EXPECT_EQ(table[0].value, "MFG:Pelko;MDL:QLT Series 8;SN:XYZ789;");
    EXPECT_EQ(table[1].value, "2");
    EXPECT_EQ(table[2].value, "40000");
  }
}

TEST_F(Snmpd, FailsAQueryForAnUnknownObjectOrHost) {
  // One unknown object fails the whole query, and the value of the known one is not stored either.
  // Removing it leaves a table that is good, so the second failure is due to the host.
  OidTable table = {{"1.3.6.1.4.1.2699.1.2.1.1.2.0"}, {"1.3.6.1.4.1.2699.99"}};
  EXPECT_FALSE(mStream.sendRecvSnmp("192.0.2.10", 161, table));
  table.pop_back();
  EXPECT_FALSE(mStream.sendRecvSnmp("", 161, table));
  EXPECT_EQ(table[0].value, "");
}

TEST_F(Snmpd, IsDiscoveredOverIpv4ThoughOneAddressBeginsWithTheOther) {
  EXPECT_THAT(
      enumPrinters({.retries = 100, .timeout = 200ms, .maxDevices = 3}),
      UnorderedElementsAre(ENETDeviceRecord{"KV0001", "vkr kv300", "192.0.2.1", 9100, "/kv"},
                           ENETDeviceRecord{"AbC123", "qlt series 7", "192.0.2.10", 9101, "/first"},
                           ENETDeviceRecord{"XYZ789", "", "192.0.2.10", 40000, "/second"}));
}

TEST_F(Snmpd, IsListedOnceForEachIpVersionAndMarkedIfItIsAVkrKv) {
  mStream.setIpVersion(IpVersion::Both);
  mStream.setDiscoveryParameters(2, 1.0F, 260);
  const auto devices = mStream.enumerateDevices();
  // Three records over IPv4 come first, then two over IPv6, where the KV does not answer. The J at
  // the end of an address is the mark of a VKR KV and not part of the address.
  ASSERT_EQ(devices.size(), 5U);
  EXPECT_THAT(
      std::vector(devices.begin(), devices.begin() + 3),
      UnorderedElementsAre(DeviceAddress{"192.0.2.1J", 9100}, DeviceAddress{"192.0.2.10", 9101},
                           DeviceAddress{"192.0.2.10", 40000}));
  // What follows the % is the zone, which depends on the machine running the test, so only the
  // beginning is compared.
  EXPECT_THAT(devices[3].name, StartsWith("fe80::abc:0:0:10%"));
}

TEST_F(Snmpd, IsDiscoveredOverIpv6AloneAndReachedAtTheAddressFound) {
  const auto records = enumPrinters({.retries = 2, .timeout = 1s, .ipVersion = IpVersion::V6});
  // An assertion rather than an expectation, because records[0] is read next. The address is then
  // opened with its zone, without which a link-local address does not say which interface to use.
  ASSERT_THAT(records, ElementsAre(Field(&ENETDeviceRecord::serialNumber, "AbC123"),
                                   Field(&ENETDeviceRecord::serialNumber, "XYZ789")));
  EXPECT_THAT(records[0].address, StartsWith("fe80::abc:0:0:10%"));
  EXPECT_TRUE(mStream.open({records[0].address, 161}));
}

TEST_F(Snmpd, GivesTheUriOfTheHostsPrinterWithTheSerialNumber) {
  mStream.setHost("192.0.2.10");
  EXPECT_EQ(mStream.discoverDeviceUri(""), "/first");
  // Serial numbers are compared without regard to case and only over the shorter of the two
  // lengths, so "abc123-longer" and "xyz" both find their printer.
  EXPECT_EQ(mStream.discoverDeviceUri("abc123-longer"), "/first");
  EXPECT_EQ(mStream.discoverDeviceUri("xyz"), "/second");
  // This printer exists, but at another host, so it isn't found here. The failed search leaves the
  // URI from the search before it in place.
  EXPECT_EQ(mStream.discoverDeviceUri("KV0001"), "");
  EXPECT_EQ(mStream.getUri(), "/second");

  mStream.setHost("192.0.2.1");
  EXPECT_EQ(mStream.discoverDeviceUri("KV0001"), "/kv");
}

}  // namespace
}  // namespace tavrin
