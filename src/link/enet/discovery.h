// Finds the card printers on the local networks, through the Printer Port Monitor MIB.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace tavrin {

// Kept as the caller gives it; any other value searches as V4 does.
enum class IpVersion : std::uint32_t { V4 = 1, V6 = 2, Both = 3 };

struct DiscoverySettings {
  std::int32_t retries = 3;                 // requests through each adapter address
  std::chrono::milliseconds timeout{2000};  // for each further answer to one request
  std::uint32_t maxDevices = 260;
  IpVersion ipVersion = IpVersion::V4;
};

struct ENETDeviceRecord {
  std::string serialNumber;
  std::string model;  // in lower case, and only for the first printer at an address
  std::string address;
  std::uint16_t port = 0;  // 0 when the printer doesn't say
  std::string uri;

  bool operator==(const ENETDeviceRecord&) const = default;
};

// Both find at most 256 printers, and throw Error 65017 when the SNMP mutex can't be had.

// The supported printers that answer a multicast.
std::vector<ENETDeviceRecord> enumPrinters(const DiscoverySettings& settings);

// The printers behind one agent, as far as it answers.
std::vector<ENETDeviceRecord> getPrintersAt(const std::string& address);

}  // namespace tavrin
