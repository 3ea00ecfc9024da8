/*
 * Gives callers access to the state under the printer's lock. Apart from the constructor, the
 * members here hand a short function to inspect, change or waitUntil, so readers get copies and
 * changes wake the waiters.
 */
#include "simulator/printer.h"

namespace simulator {

Printer::Printer(Family family, const std::string& serial) : mState(family) {
  if (!serial.empty()) mState.identity.serial = serial;
}

bool Printer::waitUntilDisconnected() const {
  // Also true before the first host has connected, since the count starts at 0.
  return waitUntil([](const State& state) { return state.record.connectionsOpen == 0; });
}

std::string Printer::serial() const {
  return inspect([](const State& state) { return state.identity.serial; });
}

std::string Printer::deviceId() const {
  return inspect([](const State& state) { return state.identity.deviceId(); });
}

std::vector<Command> Printer::commands() const {
  return inspect([](const State& state) { return state.record.commands; });
}

std::vector<Command> Printer::commands(Code code) const {
  return inspect([code](const State& state) {
    std::vector<Command> found;
    for (const Command& command : state.record.commands) {
      if (command.code == code) found.push_back(command);
    }
    return found;
  });
}

std::vector<Traffic> Printer::connections() const {
  return inspect([](const State& state) { return state.record.connections; });
}

std::vector<Job> Printer::jobs() const {
  return inspect([](const State& state) { return state.jobs.list; });
}

void Printer::clearRecord() {
  // Jobs and the connection counts stay; waitUntilDisconnected() still needs connectionsOpen to be
  // right.
  change([](State& state) {
    state.record.commands.clear();
    state.record.connections.clear();
    state.record.snmpRequests.clear();
    state.record.exchanges = 0;
  });
}

void Printer::inject(Fault fault) {
  change([&](State& state) { state.faults.pending.push_back(std::move(fault)); });
}

void Printer::clearFaults() {
  // This also sets the count of struck faults back to 0.
  change([](State& state) { state.faults = {}; });
}

}  // namespace simulator
