// As much of Winsock as the server needs. Setting up throws std::system_error when it fails.
#pragma once

#include <winsock2.h>

#include <ws2tcpip.h>

#include <optional>
#include <string>
#include <utility>

#include "simulator/bytes.h"

namespace simulator {

class Winsock {
 public:
  Winsock();
  Winsock(const Winsock&) = delete;
  Winsock& operator=(const Winsock&) = delete;
  ~Winsock();
};

struct Endpoint {
  static Endpoint parse(const std::string& address, std::uint16_t port);

  bool isIpv6() const { return storage.si_family == AF_INET6; }
  Endpoint asIpv6() const;  // an IPv4 address becomes a mapped one
  ByteView address() const;
  const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&storage); }
  sockaddr* get() { return reinterpret_cast<sockaddr*>(&storage); }
  int size() const { return isIpv6() ? sizeof storage.Ipv6 : sizeof storage.Ipv4; }

  SOCKADDR_INET storage{};
};

struct Datagram {
  ByteView bytes;
  Endpoint sender;
  bool multicast = false;
};

// No call blocks.
class Socket {
 public:
  static Socket listenOn(const Endpoint& endpoint);
  // Other sockets may share the port, unless it is left to the system to choose.
  static Socket bindUdp(const Endpoint& endpoint);

  Socket() = default;
  Socket(Socket&& other) noexcept : mHandle(std::exchange(other.mHandle, INVALID_SOCKET)) {}
  Socket& operator=(Socket&& other) noexcept;
  ~Socket();

  explicit operator bool() const { return mHandle != INVALID_SOCKET; }
  SOCKET get() const { return mHandle; }
  Endpoint localEndpoint() const;

  Socket accept() const;
  // What has arrived or how much went out, which may be none; no value once the peer is gone.
  std::optional<ByteView> receive(std::span<std::uint8_t> buffer) const;
  std::optional<std::size_t> send(ByteView bytes) const;
  void endSending() const;
  void resetOnClose() const;

  std::optional<Datagram> receiveFrom(std::span<std::uint8_t> buffer) const;
  void sendTo(const Endpoint& endpoint, ByteView bytes) const;

 private:
  explicit Socket(SOCKET handle);

  template <class T>
  void setOption(int level, int name, T value) const {
    setsockopt(mHandle, level, name, reinterpret_cast<const char*>(&value), sizeof value);
  }

  SOCKET mHandle = INVALID_SOCKET;
};

}  // namespace simulator
