// A simulated printer without its cables. Hosts reach it through a Connection; tests that want it
// on the network make a NetworkPrinter. Any thread may call any member.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "simulator/state.h"

namespace simulator {

class Printer {
 public:
  // An empty serial number stands for the family's usual one.
  explicit Printer(Family family = Family::Series8, const std::string& serial = {});

  // These three hold the printer's lock while they call the function, which therefore must not
  // call the printer. Results are copies.
  template <class Function>
  auto inspect(Function function) const {
    const std::scoped_lock lock(mMutex);
    return function(mState);
  }

  template <class Function>
  auto change(Function&& function) {
    const std::scoped_lock lock(mMutex);
    mChanged.notify_all();  // waiters wake only once the lock is free
    return function(mState);
  }

  template <class Condition>
  [[nodiscard]] bool waitUntil(Condition condition,
                               std::chrono::milliseconds limit = std::chrono::seconds(60)) const {
    std::unique_lock lock(mMutex);
    return mChanged.wait_for(lock, limit, [&] { return condition(mState); });
  }

  // Until every host has closed its connection, and so all that it sent is on record.
  [[nodiscard]] bool waitUntilDisconnected() const;

  std::string serial() const;
  std::string deviceId() const;  // IEEE 1284, without the two bytes of length

  std::vector<Command> commands() const;
  std::vector<Command> commands(Code code) const;
  std::vector<Traffic> connections() const;
  std::vector<Job> jobs() const;  // those accepted, oldest first
  // Forgets commands, traffic and SNMP requests, and counts exchanges from 0 again.
  void clearRecord();

  void inject(Fault fault);
  void clearFaults();

 private:
  mutable std::mutex mMutex;
  mutable std::condition_variable mChanged;
  State mState;
};

}  // namespace simulator
