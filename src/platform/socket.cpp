#include "platform/socket.h"

#include <iphlpapi.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace tavrin {
namespace {

timeval timeUntil(Deadline deadline) {
  using namespace std::chrono;
  const microseconds left = std::clamp<microseconds>(
      ceil<microseconds>(deadline - steady_clock::now()), seconds(0), seconds(LONG_MAX));
  return {.tv_sec = static_cast<long>(left / seconds(1)),
          .tv_usec = static_cast<long>((left % seconds(1)).count())};
}

fd_set setOf(const Socket& socket) { return {.fd_count = 1, .fd_array = {socket.get()}}; }

Readiness toReadiness(int selected) {
  if (selected == SOCKET_ERROR) return Readiness::Failed;
  return selected > 0 ? Readiness::Ready : Readiness::TimedOut;
}

}  // namespace

Winsock::Winsock() {
  WSADATA data;
  mStarted = WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

Winsock::~Winsock() {
  if (mStarted) WSACleanup();
}

AddressList resolve(const std::string& host, const char* service, const addrinfo& hints) {
  // To Winsock the empty name means this computer.
  addrinfo* first = nullptr;
  if (host.empty() || getaddrinfo(host.c_str(), service, &hints, &first) != 0) return {};
  return AddressList(first);
}

Socket makeSocket(int family, int type) {
  Socket socket(
      WSASocketW(family, type, 0, nullptr, 0, WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT));
  u_long nonBlocking = 1;
  if (socket && ioctlsocket(socket.get(), FIONBIO, &nonBlocking) != 0) socket.reset();
  return socket;
}

Readiness awaitReadable(const Socket& socket, Deadline deadline) {
  fd_set readable = setOf(socket);
  timeval timeout = timeUntil(deadline);
  return toReadiness(select(0, &readable, nullptr, nullptr, &timeout));
}

Readiness awaitWritable(const Socket& socket, Deadline deadline) {
  fd_set writable = setOf(socket);
  fd_set failed = setOf(socket);
  timeval timeout = timeUntil(deadline);
  const int ready = select(0, nullptr, &writable, &failed, &timeout);
  return ready > 0 && failed.fd_count != 0 ? Readiness::Failed : toReadiness(ready);
}

Readiness awaitEvent(const Handle& event, Deadline deadline) {
  using namespace std::chrono;
  const milliseconds left = std::clamp(ceil<milliseconds>(deadline - steady_clock::now()),
                                       milliseconds(0), milliseconds(LONG_MAX));
  const DWORD outcome = WaitForSingleObject(event.get(), static_cast<DWORD>(left.count()));
  if (outcome == WAIT_TIMEOUT) return Readiness::TimedOut;
  return outcome == WAIT_OBJECT_0 ? Readiness::Ready : Readiness::Failed;
}

SocketAddress::SocketAddress(const sockaddr* address, std::size_t length)
    : size(static_cast<int>(std::min(length, sizeof storage))) {
  std::memcpy(&storage, address, size);
}

std::string formatAddress(const SocketAddress& address) {
  std::array<char, INET6_ADDRSTRLEN> text{};
  if (address.family() == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(address.get());
    inet_ntop(AF_INET, &v4->sin_addr, text.data(), text.size());
    return text.data();
  }
  const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address.get());
  inet_ntop(AF_INET6, &v6->sin6_addr, text.data(), text.size());
  if (v6->sin6_scope_id == 0) return text.data();
  return text.data() + ('%' + std::to_string(v6->sin6_scope_id));
}

std::vector<SocketAddress> getAdapters(int family) {
  constexpr ULONG kUnicastOnly =
      GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
  std::vector<IP_ADAPTER_ADDRESSES> buffer;
  ULONG size = 0;
  ULONG result = ERROR_BUFFER_OVERFLOW;
  while (result == ERROR_BUFFER_OVERFLOW) {
    buffer.resize(size / sizeof(IP_ADAPTER_ADDRESSES) + 1);
    size = static_cast<ULONG>(buffer.size() * sizeof(IP_ADAPTER_ADDRESSES));
    result = GetAdaptersAddresses(family, kUnicastOnly, nullptr, buffer.data(), &size);
  }
  if (result != ERROR_SUCCESS) return {};

  std::vector<SocketAddress> addresses;
  for (const auto* adapter = buffer.data(); adapter; adapter = adapter->Next) {
    if (adapter->IfType == IF_TYPE_SOFTWARE_LOOPBACK) continue;
    for (const auto* unicast = adapter->FirstUnicastAddress; unicast; unicast = unicast->Next)
      addresses.emplace_back(unicast->Address.lpSockaddr, unicast->Address.iSockaddrLength);
  }
  return addresses;
}

}  // namespace tavrin
