// An SNMP agent on UDP port 161 that misbehaves as a test tells it to.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <functional>
#include <thread>

#include "link/enet/ber.h"
#include "platform/socket.h"

namespace tavrin {

class ScriptedAgent {
 public:
  struct Request {
    int ordinal = 0;  // from 1
    std::uint32_t id = 0;
    std::string datagram;

    bool asksFor(const std::string& oid) const {
      return datagram.find(ber::oid(oid).substr(4) + '\x05') != std::string::npos;
    }
  };
  using Datagrams = std::vector<std::string>;
  using Script = std::function<Datagrams(const Request&)>;

  explicit ScriptedAgent(Script script) : mScript(std::move(script)) {
    const sockaddr_in any = {.sin_family = AF_INET, .sin_port = htons(161)};
    EXPECT_EQ(bind(mSocket.get(), reinterpret_cast<const sockaddr*>(&any), sizeof any), 0);
    mThread = std::jthread([this](const std::stop_token& stop) {
      while (!stop.stop_requested()) {
        if (awaitReadable(mSocket, after(std::chrono::milliseconds(20))) == Readiness::Ready)
          answer();
      }
    });
  }

  int requests() const { return mRequests; }

 private:
  void answer() {
    std::array<char, 1024> buffer{};
    SocketAddress from;
    const int size =
        recvfrom(mSocket.get(), buffer.data(), buffer.size(), 0, from.put(), &from.size);
    if (size <= 0) return;

    // In a request of less than 128 bytes, the id's length is at a fixed place.
    constexpr int kIdLengthAt = 16;
    Request request = {.ordinal = ++mRequests, .datagram = std::string(buffer.data(), size)};
    for (int i = 1; i <= buffer[kIdLengthAt]; ++i)
      request.id = request.id << 8 | static_cast<std::uint8_t>(buffer[kIdLengthAt + i]);
    for (const std::string& reply : mScript(request))
      sendto(mSocket.get(), reply.data(), static_cast<int>(reply.size()), 0, from.get(), from.size);
  }

  Winsock mWinsock;
  Socket mSocket = makeSocket(AF_INET, SOCK_DGRAM);
  Script mScript;
  std::atomic<int> mRequests = 0;
  std::jthread mThread;
};

}  // namespace tavrin
