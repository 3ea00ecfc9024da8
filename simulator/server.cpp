#include "simulator/server.h"

#include <algorithm>

namespace simulator {
namespace {

constexpr std::uint16_t kSnmpPort = 161;
constexpr std::uint16_t kSecondSnmpPort = 9100;
constexpr std::size_t kBufferSize = 1 << 20;

}  // namespace

Server::Server(Printer& printer, const std::string& address, std::uint16_t rawPort,
               std::uint16_t httpPort)
    : mPrinter(printer),
      mWakeUp(Socket::bindUdp(Endpoint::parse("127.0.0.1", 0))),
      mBuffer(kBufferSize) {
  mListeners.push_back({Socket::listenOn(Endpoint::parse(address, rawPort)), Transport::Raw});
  if (httpPort != 0) {
    mListeners.push_back({Socket::listenOn(Endpoint::parse(address, httpPort)), Transport::Http});
  }
  // Wine binds an IPv4 UDP socket to the whole interface, so that 127.0.0.2 would take what is
  // sent to 127.0.0.3. It leaves a mapped address alone.
  for (const std::uint16_t port : {kSnmpPort, kSecondSnmpPort}) {
    mSnmpPorts.push_back(
        {Socket::bindUdp(Endpoint::parse(address, port).asIpv6()), port, Addressed::Directly});
  }
  // Only a socket without an address hears the all-hosts group, which needs no joining.
  const bool ipv6 = Endpoint::parse(address, 0).isIpv6();
  const Endpoint anywhere = Endpoint::parse(ipv6 ? "::" : "0.0.0.0", kSnmpPort);
  mSnmpPorts.push_back({Socket::bindUdp(anywhere), kSnmpPort, Addressed::ByMulticast});

  mThread = std::thread([this] { run(); });
}

// Not through a std::stop_callback: with this compiler, a thread that destroys one while it is
// still being called sometimes waits for ever.
Server::~Server() {
  mStopping = true;
  mWakeUp.sendTo(mWakeUp.localEndpoint(), asBytes("stop"));
  mThread.join();
}

void Server::run() {
  while (!mStopping) {
    const std::vector<WSAPOLLFD> polled = awaitWork();
    auto next = polled.begin();
    const auto nextIsReadable = [&next] { return (next++->revents & ~POLLWRNORM) != 0; };

    // Peers come first: a host that has gone is noticed before the next one is heard.
    for (auto peer = mPeers.begin(); peer != mPeers.end();) {
      const bool goesOn = (!nextIsReadable() || receive(*peer)) && flush(*peer);
      peer = goesOn ? std::next(peer) : mPeers.erase(peer);
    }
    for (const Listener& listener : mListeners) {
      if (nextIsReadable()) accept(listener);
    }
    for (const SnmpPort& port : mSnmpPorts) {
      if (nextIsReadable()) receiveSnmp(port);
    }
    sendDueDatagrams();
  }
}

// The sockets are in the order in which run() goes through them.
std::vector<WSAPOLLFD> Server::awaitWork() const {
  const Clock::time_point now = Clock::now();
  Clock::time_point wakeAt = now + std::chrono::hours(1);
  if (!mDatagrams.empty()) wakeAt = std::max(now, mDatagrams.begin()->first);

  std::vector<WSAPOLLFD> polled;
  for (const Peer& peer : mPeers) {
    polled.push_back({peer.socket.get(), POLLRDNORM});
    if (peer.queue.empty()) continue;
    if (peer.queue.front().due <= now) {
      polled.back().events |= POLLWRNORM;
    } else {
      wakeAt = std::min(wakeAt, peer.queue.front().due);
    }
  }
  for (const Listener& listener : mListeners) polled.push_back({listener.socket.get(), POLLRDNORM});
  for (const SnmpPort& port : mSnmpPorts) polled.push_back({port.socket.get(), POLLRDNORM});
  polled.push_back({mWakeUp.get(), POLLRDNORM});

  const auto timeout = std::chrono::ceil<std::chrono::milliseconds>(wakeAt - now);
  WSAPoll(polled.data(), static_cast<ULONG>(polled.size()), static_cast<int>(timeout.count()));
  return polled;
}

void Server::accept(const Listener& listener) {
  Socket socket = listener.socket.accept();
  if (!socket) return;
  Peer& peer = mPeers.emplace_back();
  peer.socket = std::move(socket);
  peer.connection.emplace(mPrinter, listener.transport);
}

bool Server::receive(Peer& peer) {
  const std::optional<ByteView> bytes = peer.socket.receive(mBuffer);
  if (!bytes) return false;
  if (!peer.connection) return true;
  for (Output& output : peer.connection->receive(*bytes)) {
    if (output.then != Output::Then::Continue) peer.connection.reset();
    const Clock::time_point due = Clock::now() + output.delay;
    peer.queue.push_back({std::move(output), due});
  }
  return true;
}

bool Server::flush(Peer& peer) {
  for (; !peer.queue.empty() && peer.queue.front().due <= Clock::now(); peer.queue.pop_front()) {
    auto& [output, due, sent] = peer.queue.front();
    if (sent < output.bytes.size()) {
      const auto count = peer.socket.send(ByteView(output.bytes).subspan(sent));
      if (!count) return false;
      sent += *count;
      if (sent < output.bytes.size()) return true;
    }
    if (output.then == Output::Then::Cut) {
      peer.socket.resetOnClose();
      return false;
    }
    // Closing outright with bytes unread would take the reply away from the host.
    if (output.then == Output::Then::Close) peer.socket.endSending();
  }
  return true;
}

void Server::receiveSnmp(const SnmpPort& port) {
  const std::optional<Datagram> datagram = port.socket.receiveFrom(mBuffer);
  if (!datagram) return;
  // The socket without an address also hears requests to printers that aren't there.
  const bool discovery = port.addressed == Addressed::ByMulticast;
  if (discovery && !datagram->multicast) return;

  SnmpAnswer answer = mPrinter.change([&](State& state) {
    return answerSnmp(state, datagram->bytes, port.number, port.addressed);
  });
  if (answer.bytes.empty()) return;
  // The host learns the printer's address from where the answer comes from.
  const Socket& from = (discovery ? mSnmpPorts.front() : port).socket;
  mDatagrams.emplace(Clock::now() + answer.delay,
                     QueuedDatagram{from, datagram->sender.asIpv6(), std::move(answer.bytes)});
}

void Server::sendDueDatagrams() {
  while (!mDatagrams.empty() && mDatagrams.begin()->first <= Clock::now()) {
    const QueuedDatagram& datagram = mDatagrams.begin()->second;
    datagram.socket.sendTo(datagram.to, datagram.bytes);
    mDatagrams.erase(mDatagrams.begin());
  }
}

}  // namespace simulator
