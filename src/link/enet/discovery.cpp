#include "link/enet/discovery.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>

#include "core/mutex.h"
#include "core/text.h"
#include "link/device_id.h"
#include "link/enet/snmp.h"
#include "link/enet/snmp_query.h"

namespace tavrin {
namespace {

using Records = std::vector<ENETDeviceRecord>;

constexpr std::size_t kMaxRecords = 256;
constexpr std::size_t kMaxAnswersPerPass = 20;
constexpr std::size_t kMaxTokenLength = 63;
constexpr std::size_t kMaxUriLength = 127;

constexpr std::string_view kMaker = "pelko";
constexpr std::string_view kSupportedModels[] = {
    "qlt series 7", "qlt series 8", "qlt series 9", "vkr kv100",
    "vkr kv150",    "vkr kv300",    "vkr kv350",
};

// An agent numbers its printers from 1.
constexpr char kPrinterCountOid[] = "1.3.6.1.4.1.2699.1.2.1.1.2.0";
constexpr char kDeviceIdOid[] = "1.3.6.1.4.1.2699.1.2.1.2.1.1.3.{}";
constexpr char kPortOid[] = "1.3.6.1.4.1.2699.1.2.1.3.1.1.6.{}.1";
constexpr char kUriOid[] = "1.3.6.1.4.1.2699.1.2.1.3.1.1.4.{}.1";

std::uint16_t toPort(std::string_view text) {
  const std::int32_t port = toInt(text);
  return port > 0 && port <= UINT16_MAX ? static_cast<std::uint16_t>(port) : 0;
}

// Appends a record for each printer behind the agent. False when the agent stops answering.
bool getAdditionalPrinters(const std::string& address, Records& records) {
  OidTable count = {{kPrinterCountOid}};
  if (!sendRecvSnmp(address, kSnmpPort, count)) return false;

  const std::int32_t printers = toInt(count[0].value);
  for (std::int32_t index = 1; index <= printers && records.size() < kMaxRecords; ++index) {
    OidTable entry = {{fmt::format(kDeviceIdOid, index)},
                      {fmt::format(kPortOid, index)},
                      {fmt::format(kUriOid, index)}};
    if (!sendRecvSnmp(address, kSnmpPort, entry)) return false;
    records.push_back({
        .serialNumber = extract1284Token(entry[0].value, "SN").substr(0, kMaxTokenLength),
        .address = address,
        .port = toPort(entry[1].value),
        .uri = entry[2].value.substr(0, kMaxUriLength),
    });
  }
  return true;
}

// The model, in lower case, if the answer is from one of our printers.
std::optional<std::string> supportedModelOf(const SnmpResponse& answer) {
  if (answer.bindings.empty()) return std::nullopt;
  const std::string deviceId = toLower(answer.bindings.front().value);
  const std::string model = extract1284Token(deviceId, "mdl");
  const bool isSupportedModel = std::ranges::any_of(
      kSupportedModels, [&](std::string_view name) { return contains(model, name); });
  if (!isSupportedModel || !contains(extract1284Token(deviceId, "mfg"), kMaker))
    return std::nullopt;
  return model.substr(0, kMaxTokenLength);
}

bool isDuplicateAddress(const std::string& address, const Records& records) {
  return std::ranges::find(records, address, &ENETDeviceRecord::address) != records.end();
}

// Lists the printers that the answers stand for. True when there are enough.
bool findTargetDevices(std::span<const SnmpAnswer> answers, std::size_t maxDevices,
                       Records& records) {
  for (const SnmpAnswer& answer : answers) {
    if (records.size() >= kMaxRecords) return true;
    const std::string address = formatAddress(answer.sender);
    const auto model = supportedModelOf(answer.response);
    if (!model || isDuplicateAddress(address, records)) continue;

    const std::size_t first = records.size();
    // A printer that won't give its details is listed all the same.
    if (!getAdditionalPrinters(address, records) && records.size() == first)
      records.push_back({.address = address});
    if (records.size() > first) records[first].model = *model;
    // Tested only here, so every further adapter may still add one agent's printers.
    if (records.size() >= std::min(maxDevices, kMaxRecords)) return true;
  }
  return false;
}

void doDiscovery(const SocketAddress& adapter, const DiscoverySettings& settings,
                 Records& records) {
  // IPv6 requests all leave through the system's default interface.
  const bool isV4 = adapter.family() == AF_INET;
  Snmp endpoint(isV4 ? "224.0.0.1" : "ff02::1", kSnmpPort);
  if (isV4 && !endpoint.setMulticastInterface(adapter)) return;

  const std::array oids = {fmt::format(kDeviceIdOid, 1)};
  for (std::int32_t pass = 0; pass < settings.retries; ++pass) {
    const auto answers = endpoint.broadcastDiscovery(oids, kMaxAnswersPerPass, settings.timeout);
    if (findTargetDevices(answers, settings.maxDevices, records)) return;
  }
}

std::vector<int> familiesOf(IpVersion version) {
  if (version == IpVersion::Both) return {AF_INET, AF_INET6};
  return {version == IpVersion::V6 ? AF_INET6 : AF_INET};
}

}  // namespace

Records enumPrinters(const DiscoverySettings& settings) {
  const MutexLock lock(kSnmpMutex);
  Records records;
  for (const int family : familiesOf(settings.ipVersion)) {
    for (const SocketAddress& adapter : getAdapters(family))
      doDiscovery(adapter, settings, records);
  }
  return records;
}

Records getPrintersAt(const std::string& address) {
  Records records;
  getAdditionalPrinters(address, records);
  return records;
}

}  // namespace tavrin
