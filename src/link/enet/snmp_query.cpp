#include "link/enet/snmp_query.h"

#include <atomic>

#include "core/guarded.h"
#include "core/mutex.h"
#include "core/trace.h"
#include "link/enet/snmp.h"

namespace tavrin {
namespace {

constexpr std::string_view kDeviceIndexOid = "1.3.6.1.4.1.2699.1.2.1.2.1.1.6.1";
constexpr std::string_view kDeviceIndexPlaceholder = "dev";

std::atomic<bool> deviceIndexEnabled;
Guarded<std::string> deviceIndex;

std::string getDeviceIndex(const std::string& host) {
  if (!deviceIndexEnabled || !deviceIndex.get().empty()) return {};
  OidTable table = {{std::string(kDeviceIndexOid)}};
  try {
    sendRecvSnmp(host, kSnmpPort, table);
  } catch (const Error& error) {
    DebugTrace("The connection stands without a device index: %d", error.getID());
  }
  return table.front().value;
}

}  // namespace

bool sendRecvSnmp(const std::string& host, std::uint16_t port, OidTable& table) {
  const MutexLock lock(kSnmpMutex);
  std::vector<std::string> oids;
  for (OidValue& row : table) {
    if (const std::size_t at = row.oid.find(kDeviceIndexPlaceholder); at != std::string::npos)
      row.oid.replace(at, kDeviceIndexPlaceholder.size(), deviceIndex.get());
    oids.push_back(row.oid);
  }

  const auto bindings = Snmp(host, port).get(oids);
  if (!bindings) return false;
  // An answer of another length is not trusted, yet the agent has answered.
  if (bindings->size() != table.size()) return true;
  for (const SnmpBinding& binding : *bindings) {
    for (OidValue& row : table) {
      if (row.oid == binding.oid) row.value += binding.value;
    }
  }
  return true;
}

void setDeviceIndexEnabled(bool enabled) { deviceIndexEnabled = enabled; }

void resetDeviceIndex() {
  deviceIndexEnabled = false;
  deviceIndex.set({});
}

void updateDeviceIndex(const std::string& host) { deviceIndex.set(getDeviceIndex(host)); }

}  // namespace tavrin
