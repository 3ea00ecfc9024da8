// An SNMP endpoint: one UDP socket that asks one agent, or all the agents on a link.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "link/enet/snmp_message.h"
#include "platform/socket.h"

namespace tavrin {

inline constexpr std::uint16_t kSnmpPort = 161;

struct SnmpAnswer {
  SocketAddress sender;
  SnmpResponse response;
};

// An endpoint whose socket could not be made gets no answers.
class Snmp {
 public:
  // Requests go to this host, which is a name or a unicast or multicast address.
  Snmp(const std::string& host, std::uint16_t port);

  // Makes multicast requests leave through the adapter that has this IPv4 address.
  bool setMulticastInterface(const SocketAddress& adapter);

  // Asks twice, a second apart. Nothing when the agent stays silent or reports an error.
  std::optional<std::vector<SnmpBinding>> get(std::span<const std::string> oids);

  // Asks once, and gathers answers until it has `maxAnswers` or none has come for `timeout`.
  std::vector<SnmpAnswer> broadcastDiscovery(std::span<const std::string> oids,
                                             std::size_t maxAnswers,
                                             std::chrono::milliseconds timeout);

 private:
  bool send(std::uint32_t requestId, std::span<const std::string> oids);
  std::optional<SnmpAnswer> receive(Deadline deadline);

  SocketAddress mDestination;
  Socket mSocket;
};

}  // namespace tavrin
