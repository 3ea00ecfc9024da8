// Owners for Winsock and what it hands out, and the few calls that every user of a socket needs.
#pragma once

#include <winsock2.h>

#include <ws2tcpip.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/handle.h"

namespace tavrin {

// Keeps Winsock 2.2 started. If it can't start, every network call fails when it is made.
class Winsock {
 public:
  Winsock();
  Winsock(const Winsock&) = delete;
  Winsock& operator=(const Winsock&) = delete;
  ~Winsock();

 private:
  bool mStarted;
};

using Socket = Unique<SOCKET, &closesocket, -1>;
using AddressList = Unique<addrinfo*, &freeaddrinfo>;

// The system's addresses for a host name or an address in text form; none when the lookup fails.
AddressList resolve(const std::string& host, const char* service, const addrinfo& hints);

// A socket on which no call blocks. Child processes don't inherit it, or they would keep its
// connection open.
Socket makeSocket(int family, int type);

template <class T>
bool setOption(const Socket& socket, int level, int option, const T& value) {
  const auto* bytes = reinterpret_cast<const char*>(&value);
  return setsockopt(socket.get(), level, option, bytes, sizeof value) == 0;
}

// Whether the socket call that just failed only has to be made again later.
inline bool wouldBlock() { return WSAGetLastError() == WSAEWOULDBLOCK; }

using Deadline = std::chrono::steady_clock::time_point;

inline Deadline after(std::chrono::milliseconds timeout) {
  return std::chrono::steady_clock::now() + timeout;
}

inline bool hasPassed(Deadline deadline) { return std::chrono::steady_clock::now() >= deadline; }

enum class Readiness { Ready, TimedOut, Failed };

// A socket that is connecting becomes writable once it is connected, and fails if it is refused.
Readiness awaitReadable(const Socket& socket, Deadline deadline);
Readiness awaitWritable(const Socket& socket, Deadline deadline);
// For the event of an overlapped call.
Readiness awaitEvent(const Handle& event, Deadline deadline);

// An IPv4 or IPv6 address with its port.
struct SocketAddress {
  SocketAddress() = default;
  SocketAddress(const sockaddr* address, std::size_t length);

  int family() const { return storage.ss_family; }
  const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&storage); }
  sockaddr* put() { return reinterpret_cast<sockaddr*>(&storage); }

  sockaddr_storage storage{};
  int size = sizeof storage;
};

// The address without its port, in a form that resolves to it again: "192.0.2.7", "fe80::7%4".
std::string formatAddress(const SocketAddress& address);

// The unicast addresses of the family on every adapter but loopback.
std::vector<SocketAddress> getAdapters(int family);

}  // namespace tavrin
