// For tests that wait for something that another thread or process brings about.
#pragma once

#include <chrono>
#include <thread>

namespace tavrin {

// Whether the condition comes true. The limit is generous, as only a failing test reaches it.
template <class Condition>
bool eventually(Condition condition, std::chrono::seconds limit = std::chrono::seconds(60)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace tavrin
