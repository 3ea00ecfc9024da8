// One thread that serves all of a printer's sockets.
#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <list>
#include <map>
#include <thread>

#include "simulator/connection.h"
#include "simulator/socket.h"

namespace simulator {

class Server {
 public:
  // An HTTP port of 0 means none.
  Server(Printer& printer, const std::string& address, std::uint16_t rawPort,
         std::uint16_t httpPort);
  ~Server();

 private:
  using Clock = std::chrono::steady_clock;

  struct Listener {
    Socket socket;
    Transport transport;
  };

  struct SnmpPort {
    Socket socket;
    std::uint16_t number;
    Addressed addressed;
  };

  struct QueuedOutput {
    Output output;
    Clock::time_point due;
    std::size_t sent = 0;
  };

  struct Peer {
    Socket socket;
    std::optional<Connection> connection;  // none once the printer has hung up
    std::deque<QueuedOutput> queue;
  };

  struct QueuedDatagram {
    const Socket& socket;
    Endpoint to;
    Bytes bytes;
  };

  void run();
  std::vector<WSAPOLLFD> awaitWork() const;
  void accept(const Listener& listener);
  void receiveSnmp(const SnmpPort& port);
  void sendDueDatagrams();
  // These two return false when the connection is over.
  bool receive(Peer& peer);
  static bool flush(Peer& peer);

  Printer& mPrinter;
  Winsock mWinsock;
  Socket mWakeUp;
  std::vector<Listener> mListeners;
  std::vector<SnmpPort> mSnmpPorts;
  std::list<Peer> mPeers;
  std::multimap<Clock::time_point, QueuedDatagram> mDatagrams;
  Bytes mBuffer;
  std::atomic<bool> mStopping = false;
  std::thread mThread;
};

}  // namespace simulator
