// The two threads of a Job whose printer is open. The background thread polls the printer. The
// event thread watches the link, and closes and reopens the Job when a lost printer comes back.
//
// Only a USB printer is ever seen to be lost: on the network each command connects anew.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "com/session.h"
#include "core/error_reporting.h"
#include "platform/thread.h"

namespace tavrin {

// Neither thread holds a reference to the Job, whose last release must not run on one of them.
class Workers {
 public:
  // What a reconnection needs of the Job. Both functions throw their failure, run on the event
  // thread, and must leave this object alone.
  struct Owner {
    const ErrorReporting& reporter;
    std::function<void()> close;
    std::function<void(const std::string& name)> open;
  };

  Workers(Session& session, TQXResponse& response, const std::atomic<bool>& pollsPaused,
          Owner owner);
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;
  ~Workers() { stop(); }

  // For the printer that has just been opened, with the session lock still held.
  void start();

  // Returns when both threads have ended, and may be called with the device locks held. Their
  // pauses and lock waits end at once; an exchange with the printer gets its time to finish.
  // Whether a reconnection was under way when it was called, or began before the threads ended:
  // from the printer's return until the attempt to reopen it is over.
  bool stop() noexcept;

 private:
  void watchLink();
  bool isLinkUp() const;
  bool awaitReconnection();
  std::optional<bool> reconnect(const std::string& name);
  bool runAs(const char* method, const std::function<void()>& body) const;

  void startPolls();
  void stopPolls() noexcept;
  void stopThread(Thread& thread, std::chrono::milliseconds patience) noexcept;

  Session& mSession;
  TQXResponse& mResponse;
  const std::atomic<bool>& mPollsPaused;
  const Owner mOwner;
  std::atomic<std::uint32_t> mReconnectionsBegun = 0;
  std::atomic<std::uint32_t> mReconnectionsEnded = 0;

  std::mutex mControl;  // for start and stop; the threads never take it
  Thread mEventThread;
  Thread mBackgroundThread;  // the event thread's to start and stop, while that runs
};

}  // namespace tavrin
