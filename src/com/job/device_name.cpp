#include "com/job/device_name.h"

#include <algorithm>

#include "core/text.h"
#include "link/enet/enet_printer.h"

namespace tavrin {
namespace {

constexpr size_t kNone = std::string_view::npos;

std::string_view withoutLabel(std::string_view name) {
  if (name.ends_with(',')) return {};
  const size_t comma = name.find(',');
  return comma == kNone ? name : name.substr(comma + std::string_view(", ").size());
}

// An IPv6 address can have a port only behind its brackets or its zone, as in "[2001:db8::1]:9200"
// and "fe80::1%4:9200".
size_t portSeparator(std::string_view address) {
  if (address.starts_with('[')) {
    const size_t end = address.find(']');
    return end != kNone && address.substr(end + 1).starts_with(':') ? end + 1 : kNone;
  }
  if (const size_t zone = address.find('%'); zone != kNone) return address.find(':', zone);
  return std::ranges::count(address, ':') == 1 ? address.find(':') : kNone;
}

// AF_UNSPEC for anything else. A text without a dot or a colon would go to a name lookup.
int addressFamily(std::string_view host) {
  if (host.find_first_of(".:") == kNone) return AF_UNSPEC;
  const AddressList addresses = ENETPrinter::getAddressInfo(std::string(host));
  return addresses ? addresses.get()->ai_family : AF_UNSPEC;
}

bool isIPAddress(std::string_view host) {
  const int family = addressFamily(host);
  return family == AF_INET || family == AF_INET6;
}

// Brackets around an IPv6 address are only the name's: the printer's key, locks and marker file
// are the address's. Any other name keeps them, as a serial number such as "[INVALID]" always has.
std::string_view withoutBrackets(std::string_view host) {
  const bool isBracketed = host.size() >= 2 && host.starts_with('[') && host.ends_with(']');
  if (!isBracketed) return host;
  const std::string_view inside = host.substr(1, host.size() - 2);
  return addressFamily(inside) == AF_INET6 ? inside : host;
}

}  // namespace

DeviceName::DeviceName(std::string_view text) : whole(text), host(text) {
  if (contains(text, "pipe")) return;  // never a network name, whatever else it holds

  const std::string_view address = withoutLabel(text);
  const size_t separator = portSeparator(address);
  host = withoutBrackets(address.substr(0, separator));
  hasPort = separator != kNone;
  if (hasPort && separator + 1 < address.size()) port = address.substr(separator + 1);
  isNetwork = isIPAddress(host);
}

}  // namespace tavrin
