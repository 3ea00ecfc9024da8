// The locks that serialise every process, of every user, that drives a printer.
//
// They are taken in this order: the printer mutex, the device mutex, then at most one of the
// narrower ones. The final mutex comes before all of them.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/handle.h"

namespace tavrin {

inline constexpr std::string_view kFileAccessMutex = "Global\\QLT-AtomicOperation-FileAccess";
inline constexpr std::string_view kFinalMutex = "Global\\QLT-AtomicOperation-Final";
inline constexpr std::string_view kGeneralStatusMutex = "Global\\GeneralStatus";
inline constexpr std::string_view kSnmpMutex = "Global\\QLT-AtomicOperation-SNMP_PP";

std::string printerMutexName(std::string_view printerName);
std::string deviceMutexName(std::string_view deviceName);

inline constexpr std::chrono::milliseconds kLockTimeout{30'000};

// A mutex of the system. Its owner is a thread, which may lock it again and unlocks it as often.
class Mutex {
 public:
  // A mutex that can't be created or opened fails its first lock.
  Mutex();  // unnamed, for the threads of one process
  explicit Mutex(std::string_view name);

  // Throws Error 65017 on time-out, which comes at once on a Thread that is told to stop. A mutex
  // whose owner died counts as acquired.
  void lock(std::chrono::milliseconds timeout);
  void unlock() noexcept;

 private:
  Handle mMutex;
};

// Holds a named mutex for a scope.
class MutexLock {
 public:
  explicit MutexLock(std::string_view name, std::chrono::milliseconds timeout = kLockTimeout)
      : mMutex(name) {
    mMutex.lock(timeout);
  }
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;
  ~MutexLock() { mMutex.unlock(); }

 private:
  Mutex mMutex;
};

}  // namespace tavrin
