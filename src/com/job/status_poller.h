// Keeps the cached state of an open printer fresh between the caller's calls.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "com/call.h"

namespace tavrin {

// Reads one thing at a time, in rotation. It always gives way: a turn for which it doesn't get the
// device locks at once is dropped, and so is one that fails.
class StatusPoller {
 public:
  // For the printer that is open, by a thread that holds the session lock. The response is the
  // Job's own, so that a member which sends nothing returns a recent alarm.
  StatusPoller(Session& session, TQXResponse& response, const std::atomic<bool>& paused);

  // Until the calling Thread is told to stop.
  void run();

 private:
  enum class Step { GeneralStatus, Capabilities, Configuration, Header, Media };
  using Read = std::function<void(Call&)>;
  using Symptom = bool (StatusPoller::*)() const;

  bool tryRead(std::chrono::milliseconds lockTimeout, const Read& read);
  void takeStep(Call& call);
  void readGeneralStatus(Call& call);
  void chooseStepAfterStatus(std::int32_t changeCount);

  void followMediaChange();
  void updateMedia(Symptom isUnsettled);
  bool isPrinterUnsettled() const;
  bool isLaminatorUnsettled() const;

  Session& mSession;
  TQXResponse& mResponse;
  const std::atomic<bool>& mPaused;

  // Those of this printer, whichever one the process opens later.
  std::string mPrinterMutex;
  std::string mDeviceMutex;
  bool mCountsChanges;

  Step mStep = Step::GeneralStatus;
  std::chrono::milliseconds mInterval;
  std::int32_t mLastChangeCount = -1;
  bool mUnanswered = false;

  // As last read.
  GeneralStatus mStatus;
  std::uint32_t mAlarm = 0;
};

}  // namespace tavrin
