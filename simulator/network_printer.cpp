/*
 * Gives a printer its sockets through a Server that exists only while it is plugged in.
 */
#include "simulator/network_printer.h"

#include "simulator/server.h"

namespace simulator {

NetworkPrinter::NetworkPrinter(NetworkOptions options)
    : Printer(options.family, options.serial), mOptions(std::move(options)) {
  // Must be settled before plugIn() dereferences it. An explicit 0 is kept and means no HTTP.
  if (!mOptions.httpPort) mOptions.httpPort = mOptions.family == Family::PrintFarm ? 20532 : 80;
  change([this](State& state) { state.agent.rawPort = mOptions.rawPort; });
  plugIn();
}

NetworkPrinter::~NetworkPrinter() = default;

void NetworkPrinter::unplug() { mServer.reset(); }

void NetworkPrinter::plugIn() {
  if (mServer) return;
  mServer = std::make_unique<Server>(*this, mOptions.address, mOptions.rawPort, *mOptions.httpPort);
}

}  // namespace simulator
