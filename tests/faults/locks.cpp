#include "faults/locks.h"

#include <thread>

namespace tavrin::test {

std::string deviceMutex(const std::string& deviceName) {
  return R"(Global\QLT-AtomicOperation-)" + deviceName;
}

testing::AssertionResult locksAreFree(const Client& client, const std::string& deviceName) {
  const std::string names[] = {R"(Global\<<<QLT-Mutex-)" + deviceName + "_9100>>>",
                               deviceMutex(deviceName), R"(Global\GeneralStatus)",
                               R"(Global\QLT-AtomicOperation-FileAccess)",
                               R"(Global\QLT-AtomicOperation-SNMP_PP)"};
  testing::AssertionResult result = testing::AssertionSuccess();
  std::jthread([&] {
    try {
      for (const std::string& name : names) const HeldMutex held(name);
      // This takes the Job's own lock, and the printer's under whatever name it has just now.
      float seconds = 0;
      result = ok(client.job->get_EthernetOpenTimeout(&seconds));
    } catch (const std::runtime_error& held) {
      result = testing::AssertionFailure() << held.what() << " is held";
    }
  }).join();
  return result;
}

}  // namespace tavrin::test
