// A simulated printer on real sockets: the raw port, HTTP, and SNMP on UDP 161 and 9100.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "simulator/printer.h"

namespace simulator {

struct NetworkOptions {
  std::string address = "127.0.0.1";  // any of this machine's, such as 127.0.0.2 or ::1
  Family family = Family::Series8;
  std::string serial;  // empty for the family's usual one
  std::uint16_t rawPort = 9100;
  std::optional<std::uint16_t> httpPort;  // 80, or 20532 in a print farm; 0 for none
};

class Server;

class NetworkPrinter : public Printer {
 public:
  // Listens by the time it returns; throws std::system_error if it can't.
  explicit NetworkPrinter(NetworkOptions options = {});
  ~NetworkPrinter();

  const std::string& address() const { return mOptions.address; }

  // Unplugged, it has lost its connections and refuses new ones, but keeps its state. Only the
  // thread that owns the printer calls these two.
  void unplug();
  void plugIn();

 private:
  NetworkOptions mOptions;
  std::unique_ptr<Server> mServer;
};

}  // namespace simulator
