#include "core/mutex.h"

#include <gtest/gtest.h>

#include "core/error.h"
#include "support/child_process.h"

namespace tavrin {
namespace {

using namespace std::chrono_literals;

// Spelt out, as other releases of the library meet this one at these names.
constexpr std::string_view kName = "Global\\<<<QLT-Mutex-SN1>>>";

const ChildRole kContender("mutex-contender", [](Channel& parent) {
  Mutex mutex(kName);
  for (std::string order = parent.receive(); !order.empty(); order = parent.receive()) {
    try {
      if (order == "unlock") {
        mutex.unlock();
      } else {
        mutex.lock(order == "try" ? 0ms : kLockTimeout);
      }
      parent.send("done");
    } catch (const Error&) {
      parent.send("refused");
    }
  }
});

std::string ask(ChildProcess& child, std::string_view order) {
  child.send(order);
  return child.receive();
}

TEST(Mutex, KeepsAnotherProcessOutUntilEveryHoldHasEnded) {
  ChildProcess other(kContender);
  {
    const MutexLock outer(printerMutexName("SN1"));
    {
      const MutexLock inner(kName, 0ms);
    }
    EXPECT_EQ(ask(other, "unlock"), "done");  // not its to unlock
    EXPECT_EQ(ask(other, "try"), "refused");
    other.send("wait");
  }
  EXPECT_EQ(other.receive(), "done");
  EXPECT_THROW(MutexLock(kName, 0ms), Error);
}

TEST(Mutex, TimesOutWithTheExclusiveAccessError) {
  ChildProcess other(kContender);
  ASSERT_EQ(ask(other, "wait"), "done");

  const auto start = std::chrono::steady_clock::now();
  try {
    const MutexLock lock(kName, 100ms);
    FAIL() << "Two processes hold the mutex.";
  } catch (const Error& error) {
    EXPECT_EQ(GetLastError(), 65017U);
    EXPECT_EQ(error, Error("QLT", 65017, Severity::Fatal));
  }
  EXPECT_GE(std::chrono::steady_clock::now() - start, 80ms);
}

TEST(Mutex, SurvivesTheDeathOfItsOwner) {
  Mutex mutex(kName);  // keeps the abandoned object in being
  ChildProcess owner(kContender);
  ASSERT_EQ(ask(owner, "wait"), "done");
  owner.kill();

  mutex.lock(kLockTimeout);
  ChildProcess next(kContender);
  EXPECT_EQ(ask(next, "try"), "refused");
  mutex.unlock();
  EXPECT_EQ(ask(next, "try"), "done");
}

TEST(Mutex, ThatCannotBeCreatedFailsItsFirstLock) {
  const Handle sameName(CreateEventA(nullptr, FALSE, FALSE, "Global\\QLT-AtomicOperation-SN1"));
  Mutex mutex(deviceMutexName("SN1"));
  EXPECT_THROW(mutex.lock(kLockTimeout), Error);
}

}  // namespace
}  // namespace tavrin
