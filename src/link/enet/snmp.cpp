#include "link/enet/snmp.h"

#include <atomic>

namespace tavrin {
namespace {

constexpr int kAttempts = 2;
constexpr std::chrono::seconds kAttemptTimeout{1};
constexpr std::size_t kMaxDatagramSize = 65535;

// Unique in the process, so that a late answer can't pass for that of a later endpoint which got
// the same port. On the wire it is a signed number.
std::uint32_t nextRequestId() {
  static std::atomic<std::uint32_t> last;
  return ++last & INT32_MAX;
}

}  // namespace

Snmp::Snmp(const std::string& host, std::uint16_t port) {
  const AddressList found =
      resolve(host, std::to_string(port).c_str(), {.ai_socktype = SOCK_DGRAM});
  if (!found) return;
  mDestination = SocketAddress(found.get()->ai_addr, found.get()->ai_addrlen);
  mSocket = makeSocket(mDestination.family(), SOCK_DGRAM);
}

bool Snmp::setMulticastInterface(const SocketAddress& adapter) {
  const in_addr address = reinterpret_cast<const sockaddr_in*>(adapter.get())->sin_addr;
  return setOption(mSocket, IPPROTO_IP, IP_MULTICAST_IF, address);
}

std::optional<std::vector<SnmpBinding>> Snmp::get(std::span<const std::string> oids) {
  const std::uint32_t requestId = nextRequestId();
  for (int attempt = 0; attempt < kAttempts && send(requestId, oids); ++attempt) {
    const Deadline deadline = after(kAttemptTimeout);
    while (auto answer = receive(deadline)) {
      if (answer->response.requestId == requestId) {
        if (answer->response.errorStatus != 0) return std::nullopt;
        return std::move(answer->response.bindings);
      }
      if (hasPassed(deadline)) break;
    }
  }
  return std::nullopt;
}

std::vector<SnmpAnswer> Snmp::broadcastDiscovery(std::span<const std::string> oids,
                                                 std::size_t maxAnswers,
                                                 std::chrono::milliseconds timeout) {
  std::vector<SnmpAnswer> answers;
  if (!send(nextRequestId(), oids)) return answers;
  // Request ids are not compared: answers that came late, or that an earlier call had no room
  // for, are as good as new ones.
  while (answers.size() < maxAnswers) {
    auto answer = receive(after(timeout));
    if (!answer) break;
    answers.push_back(std::move(*answer));
  }
  return answers;
}

// The first send binds the socket, to the unspecified address and a port of the system's choice.
bool Snmp::send(std::uint32_t requestId, std::span<const std::string> oids) {
  const auto datagram = encodeSnmpGet(requestId, oids);
  return mSocket && datagram &&
         sendto(mSocket.get(), reinterpret_cast<const char*>(datagram->data()),
                static_cast<int>(datagram->size()), 0, mDestination.get(),
                mDestination.size) != SOCKET_ERROR;
}

// Skips what is not a response, and the errors by which Winsock reports an unreachable port.
std::optional<SnmpAnswer> Snmp::receive(Deadline deadline) {
  std::vector<std::uint8_t> buffer(kMaxDatagramSize);
  while (awaitReadable(mSocket, deadline) == Readiness::Ready) {
    SocketAddress sender;
    const int size = recvfrom(mSocket.get(), reinterpret_cast<char*>(buffer.data()),
                              static_cast<int>(buffer.size()), 0, sender.put(), &sender.size);
    if (size > 0) {
      if (auto response = decodeSnmpResponse(std::span(buffer).first(size)))
        return SnmpAnswer{sender, std::move(*response)};
    }
    if (hasPassed(deadline)) break;
  }
  return std::nullopt;
}

}  // namespace tavrin
