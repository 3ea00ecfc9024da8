#include "link/stream/enet_stream.h"

#include <algorithm>

#include "core/guarded.h"
#include "core/text.h"
#include "link/enet/snmp_query.h"

namespace tavrin {
namespace {

constexpr std::size_t kMaxAddressLength = 127;

Guarded<std::string> printerUri;

// The settings file may hold any number.
std::chrono::milliseconds toTimeout(float seconds) {
  constexpr float kMaxSeconds = 1e9F;
  const float bounded = seconds > 0 ? std::min(seconds, kMaxSeconds) : 0;
  return std::chrono::milliseconds(static_cast<std::int64_t>(bounded * 1000));
}

// The shorter one may be cut off, or even empty.
bool serialNumbersAgree(std::string_view a, std::string_view b) {
  return equalsIgnoringCase(a.substr(0, b.size()), b.substr(0, a.size()));
}

}  // namespace

std::vector<DeviceAddress> TVQWinENETStream::enumerateDevices() {
  std::vector<DeviceAddress> devices;
  for (const ENETDeviceRecord& record : enumPrinters(mDiscovery)) {
    const char* const suffix = contains(record.model, "vkr kv") ? "J" : "";
    devices.push_back({record.address + suffix, record.port});
  }
  return devices;
}

bool TVQWinENETStream::open(const DeviceAddress& address) {
  if (address.name.size() > kMaxAddressLength) {
    close();
    return false;
  }
  const std::uint16_t port = address.port != 0 ? address.port : kDefaultRawPort;
  if (!mDevice.open(address.name, port, toTimeout(mConnectTimeoutSeconds))) return false;
  setConnectionState(ConnectionState::Connected);
  return true;
}

Transfer TVQWinENETStream::write(std::span<const std::uint8_t> bytes) {
  return mDevice.write(bytes, getWriteTimeout());
}

Transfer TVQWinENETStream::read(std::span<std::uint8_t> buffer) {
  return mDevice.read(buffer, getReadTimeout());
}

Transfer TVQWinENETStream::readHttp(std::span<std::uint8_t> buffer) {
  return mDevice.readHttp(buffer, getReadTimeout());
}

bool TVQWinENETStream::sendRecvSnmp(std::string_view address, std::uint16_t port, OidTable& table) {
  return tavrin::sendRecvSnmp(std::string(address), port, table);
}

std::string TVQWinENETStream::discoverDeviceUri(std::string_view serialNumber) {
  for (const ENETDeviceRecord& record : getPrintersAt(getHost())) {
    if (serialNumbersAgree(record.serialNumber, serialNumber)) {
      setUri(record.uri);
      return record.uri;
    }
  }
  return {};
}

std::string TVQWinENETStream::getUri() const { return printerUri.get(); }

void TVQWinENETStream::setUri(std::string uri) { printerUri.set(std::move(uri)); }

void TVQWinENETStream::setSnmpEnabled(bool enabled) { setDeviceIndexEnabled(enabled); }

void TVQWinENETStream::setDiscoveryParameters(std::int32_t retries, float timeoutSeconds,
                                              std::uint32_t maxDevices) {
  mDiscovery.retries = retries;
  mDiscovery.timeout = toTimeout(timeoutSeconds);
  mDiscovery.maxDevices = maxDevices;
}

}  // namespace tavrin
