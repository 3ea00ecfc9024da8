#include "com/job/workers.h"

#include <fmt/core.h>

#include <optional>

#include "com/com_class.h"
#include "com/job/status_poller.h"
#include "core/trace.h"
#include "platform/scope_exit.h"
#include "platform/wait.h"

namespace tavrin {
namespace {

using namespace std::chrono_literals;

constexpr auto kLinkCheckInterval = 50ms;
constexpr auto kLostLinkCheckInterval = 500ms;
constexpr auto kSlowStartPause = 20s;

constexpr auto kEventThreadPatience = 10s;
constexpr auto kPatienceBeyondRead = 500ms;
constexpr auto kCancelInterval = 50ms;

// Whether the printer shows on USB long before it takes commands.
bool startsSlowly(const PrinterIdData& id) {
  return id.isAstrel && Helpers::compareVersions(id.firmwareVersion, ".01.04.12") < 0;
}

void logLinkEvent(std::string_view device, std::string_view news, std::int32_t id, EventType type) {
  const std::string text =
      fmt::format("Device ({}) has been {}.\r\nError ({}) -", device, news, id);
  ErrorReporting::logAlarm(Error("Job", id, Severity::Fatal, text), type);
}

}  // namespace

Workers::Workers(Session& session, TQXResponse& response, const std::atomic<bool>& pollsPaused,
                 Owner owner)
    : mSession(session), mResponse(response), mPollsPaused(pollsPaused), mOwner(std::move(owner)) {}

void Workers::start() {
  const std::scoped_lock lock(mControl);
  if (mEventThread.isStarted()) return;
  startPolls();
  if (!mEventThread.start([this] { watchLink(); })) {
    DebugTrace("Workers::start - no event thread; a lost printer won't be reopened\n");
  }
}

bool Workers::stop() noexcept {
  // Every reconnection that has not ended by now has begun by the time that the thread has.
  const std::uint32_t ended = mReconnectionsEnded;
  const std::scoped_lock lock(mControl);
  stopThread(mEventThread, kEventThreadPatience);
  stopPolls();
  return mReconnectionsBegun != ended;
}

// Ends when it is told to, or when a reconnection has left the Job closed.
void Workers::watchLink() {
  while (wait(kLinkCheckInterval)) {
    if (!isLinkUp() && !awaitReconnection()) return;
  }
}

// A printer that left and came back between two checks is connected, but no longer open.
bool Workers::isLinkUp() const {
  TVQPrn* printer = mSession.printer;
  return printer != nullptr && printer->getConnectionState() == ConnectionState::Connected &&
         printer->isOpen();
}

// Whether the printer is open again.
bool Workers::awaitReconnection() {
  TVQPrn* printer = mSession.printer;
  const std::string name = mSession.deviceName.get();
  if (mSession.isPrinterOpen()) {
    logLinkEvent(name, "disconnected or powered off", ErrorId::DeviceNotResponding,
                 EventType::Warning);
  }
  stopPolls();

  while (printer != nullptr && wait(kLostLinkCheckInterval)) {
    if (printer->getConnectionState() != ConnectionState::Connected) continue;
    if (const std::optional<bool> reopened = reconnect(name)) return *reopened;
  }
  return false;
}

// Whether the printer is open again, or nothing if it is too early. There is one attempt; after a
// failure the caller has to call Close or Open.
std::optional<bool> Workers::reconnect(const std::string& name) {
  // Held from before the event record, so that a caller who acts on it finds the Job open.
  std::optional<SessionLock> lock;
  try {
    lock.emplace(&mSession);
  } catch (const Error&) {
    return std::nullopt;
  }
  // The printer may have gone again while the lock was awaited.
  const TVQPrn* printer = mSession.printer;
  if (printer == nullptr || printer->getConnectionState() != ConnectionState::Connected)
    return std::nullopt;

  ++mReconnectionsBegun;
  const ScopeExit done([this] { ++mReconnectionsEnded; });
  logLinkEvent(name, "reconnected", ErrorId::None, EventType::Information);

  // A Close that can't have the locks leaves the Job as it is, and nothing more is tried.
  if (!runAs("Close", mOwner.close)) return false;
  if (startsSlowly(mSession.configVars)) {
    lock.reset();
    wait(kSlowStartPause);
  }
  runAs("Open", [&] {
    const SessionLock untilPolling(&mSession);
    mOwner.open(name);
    startPolls();
  });
  return mSession.printer != nullptr;
}

// Reports a failure as the method would, unless it comes of being told to stop.
bool Workers::runAs(const char* method, const std::function<void()>& body) const {
  const ScopeString scope(method);
  try {
    if (Thread::stopRequested()) return false;
    body();
    return true;
  } catch (...) {
    if (Thread::stopRequested()) return false;
    reportCurrentException(mOwner.reporter);
    SetErrorInfo(0, nullptr);  // no caller on this thread will take it
    return false;
  }
}

void Workers::startPolls() {
  const bool started = mBackgroundThread.start(
      [poller = StatusPoller(mSession, mResponse, mPollsPaused)]() mutable { poller.run(); },
      THREAD_PRIORITY_ABOVE_NORMAL);
  if (!started) DebugTrace("Workers::startPolls - no background thread; nothing is polled\n");
}

void Workers::stopPolls() noexcept {
  const TVQPrn* printer = mSession.printer;
  stopThread(mBackgroundThread, printer != nullptr ? printer->getReadTimeout() + kPatienceBeyondRead
                                                   : kEventThreadPatience);
}

void Workers::stopThread(Thread& thread, std::chrono::milliseconds patience) noexcept {
  thread.requestStop();
  for (auto limit = patience; !thread.waitForEnd(limit); limit = kCancelInterval) {
    mSession.usbPrinter.cancelIo();
    mSession.enetPrinter.cancelIo();
  }
  thread.stop();
}

}  // namespace tavrin
