#include "simulator/topics/job_control.h"

#include <algorithm>

#include "simulator/dispatch.h"

namespace simulator {
namespace {

enum Control : std::uint8_t {
  kResume = 1,
  kAbortAndReject = 2,
  kReturnToFeeder = 3,
  kRetry = 4,
  kEject = 5,
  kAbort = 8,
  kReject = 9,
  kEjectAtRear = 10,
  kLeaveStandby = 16,
  kRetryContact = 32,
  kRetryContactless = 64,
};

enum ResetLevel : std::uint8_t { kWarm = 1, kFull = 2 };

// A job that has not begun has no card yet.
void cancel(State& state, Job& job, Exit exit = Exit::RejectBin) {
  if (hasEnded(job)) return;
  if (job.state != JobState::Pending) releaseCard(state, exit);
  job.state = JobState::CancelledByUser;
  job.position = "not_in_printer";
}

void abortCurrentJob(State& state, Exit exit) {
  const auto job = std::ranges::find_if_not(state.jobs.list, hasEnded);
  if (job != state.jobs.list.end()) cancel(state, *job, exit);
  state.status.alarm = 0;
}

}  // namespace

void controlJob(Exchange& exchange) {
  State& state = exchange.state;
  switch (exchange.request.subCommand) {
    case kResume:
    case kRetry:
    case kRetryContact:
    case kRetryContactless: state.status.alarm = 0; break;
    case kAbort: abortCurrentJob(state, Exit::Hopper); break;
    case kAbortAndReject: abortCurrentJob(state, Exit::RejectBin); break;
    case kEject: releaseCard(state, Exit::Hopper); break;
    case kEjectAtRear: releaseCard(state, Exit::RearSlot); break;
    case kReject: releaseCard(state, Exit::RejectBin); break;
    case kReturnToFeeder: releaseCard(state, Exit::Feeder); break;
    case kLeaveStandby: break;
    default: throw Refusal{Refusal::InvalidSubCommand};
  }
}

void cancelOneJob(Exchange& exchange) {
  Job* job = exchange.state.jobs.find(exchange.request.word);
  require(job != nullptr, Refusal::ActionIdNotFound);
  cancel(exchange.state, *job);
}

void cancelAllJobs(Exchange& exchange) {
  for (Job& job : exchange.state.jobs.list) cancel(exchange.state, job);
}

void reprintLastJob(Exchange& exchange) {
  Jobs& jobs = exchange.state.jobs;
  require(exchange.request.parameter2 > 0, Refusal::CopiesOutOfRange);
  const auto last = std::find_if(jobs.list.rbegin(), jobs.list.rend(),
                                 [](const Job& job) { return job.kind == JobKind::Card; });
  require(last != jobs.list.rend(), Refusal::ActionIdNotFound);

  Job again = *last;
  again.actionId = exchange.reply.actionId = jobs.nextActionId++;
  again.copies = exchange.request.parameter2;
  again.state = JobState::Pending;
  again.position = "not_in_printer";
  again.copiesDone = again.errorCode = 0;
  acceptJob(exchange.state, std::move(again));
}

void clearError(Exchange& exchange) { exchange.state.status.error = 0; }

void resetPrinter(Exchange& exchange) {
  const std::uint8_t level = exchange.request.subCommand;
  require(level == kWarm || level == kFull, Refusal::InvalidSubCommand);
  cancelAllJobs(exchange);
  clearError(exchange);
  if (level == kWarm) return;
  exchange.state.reservation.holder = 0;
  exchange.state.reservation.waiting.clear();
}

}  // namespace simulator
