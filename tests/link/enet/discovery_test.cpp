// Agents that misbehave. Those that don't are in snmpd_test.cpp.
#include "link/enet/discovery.h"

#include <gmock/gmock.h>

#include "link/enet/scripted_agent.h"

namespace tavrin {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;
using Request = ScriptedAgent::Request;
using Datagrams = ScriptedAgent::Datagrams;

const std::string kCountOid = "1.3.6.1.4.1.2699.1.2.1.1.2.0";
const std::string kDeviceIdOid = "1.3.6.1.4.1.2699.1.2.1.2.1.1.3.1";
const std::string kPortOid = "1.3.6.1.4.1.2699.1.2.1.3.1.1.6.1.1";
const std::string kUriOid = "1.3.6.1.4.1.2699.1.2.1.3.1.1.4.1.1";

// Ends with the first printer that is accepted, however long that takes to answer.
constexpr DiscoverySettings kUntilOneAnswers = {.retries = 200, .timeout = 100ms, .maxDevices = 0};

std::string announce(const Request& request, const std::string& deviceId) {
  return ber::response(request.id, {{kDeviceIdOid, ber::text(deviceId)}});
}

// An agent that claims so many printers, but describes only the first.
ScriptedAgent::Script claiming(std::uint32_t printers, const std::string& serialNumber = "S1",
                               std::uint32_t port = 9100, const std::string& uri = "/one") {
  return [=](const Request& request) -> Datagrams {
    const std::string deviceId = "MFG:Pelko;MDL:QLT Series 9;SN:" + serialNumber;
    if (request.asksFor(kCountOid))
      return {ber::response(request.id, {{kCountOid, ber::number(printers)}})};
    if (request.asksFor(kPortOid)) {
      return {ber::response(request.id, {{kDeviceIdOid, ber::text(deviceId)},
                                         {kPortOid, ber::number(port)},
                                         {kUriOid, ber::text(uri)}})};
    }
    if (request.asksFor(kDeviceIdOid)) return {announce(request, deviceId)};
    return {};
  };
}

TEST(Discovery, SkipsOtherDevicesAndListsAPrinterThatGivesNoDetails) {
  const ScriptedAgent agent([](const Request& request) -> Datagrams {
    if (!request.asksFor(kDeviceIdOid)) return {};
    return {"junk",
            ber::response(request.id, {}),
            announce(request, "MFG:Other;MDL:QLT Series 7;"),
            announce(request, "MFG:Pelko;MDL:QLT Series 6;"),
            announce(request, "MFG:Pelko;DES:QLT Series 8;"),
            announce(request, "mfg:PELKO Technologies;Mdl:VKR KV300M")};
  });
  EXPECT_THAT(enumPrinters(kUntilOneAnswers),
              ElementsAre(ENETDeviceRecord{.model = "vkr kv300m", .address = "192.0.2.1"}));
}

TEST(Discovery, ListsNothingForAnAgentWithoutPrinters) {
  const ScriptedAgent agent(claiming(0));
  EXPECT_THAT(enumPrinters(kUntilOneAnswers), IsEmpty());
  EXPECT_GE(agent.requests(), 2);
}

TEST(Discovery, KeepsThePrintersThatAnAgentDescribedBeforeFallingSilent) {
  const ScriptedAgent agent(claiming(2));
  EXPECT_THAT(enumPrinters(kUntilOneAnswers),
              ElementsAre(ENETDeviceRecord{"S1", "qlt series 9", "192.0.2.1", 9100, "/one"}));
}

TEST(Discovery, BoundsWhatAnAgentSays) {
  {
    const ScriptedAgent agent(claiming(1, std::string(70, 's'), 74636, std::string(200, 'u')));
    EXPECT_THAT(getPrintersAt("192.0.2.1"),
                ElementsAre(ENETDeviceRecord{std::string(63, 's'), "", "192.0.2.1", 0,
                                             std::string(127, 'u')}));
  }
  const ScriptedAgent endless([](const Request& request) -> Datagrams {
    return {ber::response(request.id, {{kCountOid, ber::number(INT32_MAX)}})};
  });
  EXPECT_EQ(getPrintersAt("192.0.2.1").size(), 256U);
}

TEST(Discovery, SendsOneRequestForEachRetry) {
  const ScriptedAgent agent(
      [](const Request& request) -> Datagrams { return {ber::response(request.id, {})}; });
  EXPECT_THAT(enumPrinters({.retries = 0}), IsEmpty());
  EXPECT_THAT(enumPrinters({.retries = 3, .timeout = 0ms, .ipVersion = IpVersion(9)}), IsEmpty());
  // The agent answers in order, so it has counted the others once it has answered this one.
  getPrintersAt("192.0.2.1");
  EXPECT_EQ(agent.requests(), 3 + 1);
}

}  // namespace
}  // namespace tavrin
