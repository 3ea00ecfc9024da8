#include "com/job/status_poller.h"

#include <tuple>

#include "core/trace.h"
#include "platform/thread.h"
#include "platform/wait.h"

namespace tavrin {
namespace {

using namespace std::chrono_literals;

constexpr auto kQuietInterval = 1000ms;
constexpr auto kIntervalAfterChange = 250ms;
constexpr auto kPauseAfterNoAnswer = 1000ms;
constexpr auto kPollLockTimeout = 10ms;

constexpr auto kMediaInterval = 500ms;
constexpr auto kMediaLockTimeout = 5ms;
constexpr auto kMediaLimit = 5min;

// Whether the general status tells when the configuration has changed.
bool countsChanges(const PrinterIdData& id) {
  return !id.isAstrel || id.isCeldra ||
         Helpers::compareVersions(id.firmwareVersion, ".01.04.18") >= 0;
}

// Reading the configuration clears the security flags, and the caller's next command may come
// before the next header does.
void readConfiguration(Call& call) {
  ConfigurationVariables& cache = call.configVars;
  auto flags = std::tie(cache.securityFlagsValid, cache.passKeyEnabled, cache.authEnabled,
                        cache.encryptionEnabled);
  const std::tuple<bool, bool, bool, bool> before = flags;
  call.helpers.getConfigData(call.response, call.error);
  flags = before;
}

void readHeader(Call& call) {
  call.helpers.getResponseHeader(call.response, call.error);
  call.check();
  if (call.response.asksForClock()) call.helpers.setCurrentTime(call.error);
}

void readMedia(Call& call) { call.helpers.getMediaStatus(call.response, call.error); }

}  // namespace

StatusPoller::StatusPoller(Session& session, TQXResponse& response, const std::atomic<bool>& paused)
    : mSession(session),
      mResponse(response),
      mPaused(paused),
      mPrinterMutex(printerMutexName(TVQPrn::getActivePrinterName())),
      mDeviceMutex(deviceMutexName(session.deviceName.get())),
      mCountsChanges(countsChanges(session.configVars)),
      mInterval(kQuietInterval) {}

void StatusPoller::run() {
  do {
    const bool readsStatus = mStep == Step::GeneralStatus;
    if (tryRead(kPollLockTimeout, [this](Call& call) { takeStep(call); }) && readsStatus) {
      followMediaChange();
    }
  } while (wait(mUnanswered ? mInterval + kPauseAfterNoAnswer : mInterval));
}

// False if the read failed or had to be left out.
bool StatusPoller::tryRead(std::chrono::milliseconds lockTimeout, const Read& read) try {
  mUnanswered = false;
  if (mPaused) return false;

  const SessionLock sessionLock(&mSession, lockTimeout);
  const MutexLock printerLock(mPrinterMutex, lockTimeout);
  const MutexLock deviceLock(mDeviceMutex, lockTimeout);
  if (mPaused || Thread::stopRequested()) return false;

  Call call(mSession, mResponse);
  call.requireOpen();
  if (call.printer().getConnectionState() != ConnectionState::Connected) return false;
  read(call);
  call.check();
  return true;
} catch (const Error& error) {
  mUnanswered = error.getID() == ErrorId::DeviceNotResponding;
  return false;
} catch (...) {
  DebugTrace("StatusPoller::tryRead - the turn is dropped\n");
  return false;
}

// The rotation moves on whether or not the read succeeds.
void StatusPoller::takeStep(Call& call) {
  switch (mStep) {
    case Step::GeneralStatus:
      readGeneralStatus(call);
      return chooseStepAfterStatus(call.error.isOk() ? mStatus.param_chg_counter : -1);
    case Step::Capabilities:
      mStep = Step::Configuration;
      return call.helpers.getCapabilities(call.response, call.error);
    case Step::Configuration: mStep = Step::Header; return readConfiguration(call);
    case Step::Header: mStep = Step::Media; return readHeader(call);
    case Step::Media: mStep = Step::GeneralStatus; return readMedia(call);
  }
}

void StatusPoller::readGeneralStatus(Call& call) {
  GeneralStatus status = call.helpers.getGeneralStatus(call.response, call.error);
  if (call.error.isError()) return;
  mStatus = std::move(status);
  mAlarm = call.response.alarmCode;
}

void StatusPoller::chooseStepAfterStatus(std::int32_t changeCount) {
  mStep = Step::Capabilities;
  if (!mCountsChanges) return;

  if (changeCount > mLastChangeCount) {
    mLastChangeCount = changeCount;
    mInterval = kIntervalAfterChange;
  } else {
    mInterval = kQuietInterval;
    mStep = Step::Header;
  }
}

// Behind an open door someone may be changing the ribbon, the film or a laminate.
void StatusPoller::followMediaChange() {
  if (isPrinterUnsettled()) updateMedia(&StatusPoller::isPrinterUnsettled);
  if (mStatus.laminator_state == "door_open") updateMedia(&StatusPoller::isLaminatorUnsettled);
}

// Reads the media as soon as the symptom has gone.
void StatusPoller::updateMedia(Symptom isUnsettled) {
  const auto deadline = std::chrono::steady_clock::now() + kMediaLimit;
  while ((this->*isUnsettled)() && std::chrono::steady_clock::now() < deadline &&
         wait(kMediaInterval)) {
    tryRead(kMediaLockTimeout, [&](Call& call) {
      readGeneralStatus(call);
      if (!(this->*isUnsettled)()) readMedia(call);
    });
  }
}

bool StatusPoller::isPrinterUnsettled() const {
  return mAlarm == ErrorId::DoorOpen || mStatus.printer_state == "initializing";
}

bool StatusPoller::isLaminatorUnsettled() const {
  const std::string& state = mStatus.laminator_state;
  return state == "door_open" || state == "not_ready" || state == "initializing";
}

}  // namespace tavrin
