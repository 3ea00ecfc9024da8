#include "simulator/topics/jobs.h"

#include <algorithm>

#include "simulator/dispatch.h"
#include "simulator/xml.h"

namespace simulator {
namespace {

constexpr std::size_t kJobsRemembered = 100;

const char* nameOf(JobState state) {
  switch (state) {
    case JobState::Pending: return "pending";
    case JobState::InProgress: return "in_progress";
    case JobState::CleaningUp: return "cleaning_up";
    case JobState::DoneOk: return "done_ok";
    case JobState::DoneError: return "done_error";
    case JobState::CancelledByUser: return "cancelled_by_user";
    case JobState::CancelledByError: break;
  }
  return "cancelled_by_error";
}

// Ends the job if there is an error.
bool failsWith(int error, Job& job) {
  if (error == 0) return false;
  job.errorCode = error;
  job.state = JobState::DoneError;
  job.position = "not_in_printer";
  return true;
}

// A request that names no job is about the latest.
Job& requestedJob(const Exchange& exchange) {
  const ByteView payload = exchange.request.payload;
  require(payload.empty() || payload.size() == 4, Refusal::InvalidPayloadLength);
  Jobs& jobs = exchange.state.jobs;
  require(!jobs.list.empty(), Refusal::ActionIdNotFound);
  const std::uint32_t actionId = payload.empty() ? 0 : readNumber<std::uint32_t>(payload);
  Job* job = actionId == 0 ? &jobs.list.back() : jobs.find(actionId);
  require(job != nullptr, Refusal::ActionIdNotFound);
  return *job;
}

}  // namespace

Job* Jobs::find(std::uint32_t actionId) {
  const auto found = std::ranges::find(list, actionId, &Job::actionId);
  return found == list.end() ? nullptr : &*found;
}

void acceptJob(State& state, Job job) {
  Jobs& jobs = state.jobs;
  if (jobs.onAccepted) jobs.onAccepted(job);
  if (job.kind == JobKind::CalibrationTable) state.colorTables.install(job.document);
  if (!state.record.enabled) {
    job.document = std::string();
    job.images.clear();
    job.firmware = Bytes();
    if (jobs.list.size() >= kJobsRemembered) jobs.list.erase(jobs.list.begin());
  }
  Job& accepted = jobs.list.emplace_back(std::move(job));
  if (accepted.kind == JobKind::CalibrationTable || accepted.kind == JobKind::Firmware) {
    accepted.state = JobState::DoneOk;
  }
  if (jobs.pace == Pace::Immediate) finish(state, accepted);
}

void advance(State& state, Job& job) {
  if (hasEnded(job)) return;
  if (job.state == JobState::Pending) {
    job.state = JobState::InProgress;
    job.position = "printing";
    failsWith(loadCard(state, job), job);
    return;
  }
  if (failsWith(processCard(state, job), job)) return;
  state.media.useForOneCard();
  ++state.diagnostics.cardsDone;
  ++state.diagnostics.cardsSinceCleaning;
  if (++job.copiesDone < job.copies) {
    failsWith(loadCard(state, job), job);
    return;
  }
  job.state = JobState::DoneOk;
  job.position = state.cards.held ? "held" : "not_in_printer";
}

void finish(State& state, Job& job) {
  while (!hasEnded(job)) advance(state, job);
}

void reportJobStatus(Exchange& exchange) {
  State& state = exchange.state;
  Job& job = requestedJob(exchange);
  if (state.jobs.pace == Pace::OnStatusRequest) advance(state, job);

  const char* progress = nameOf(job.state);
  const Report report("get_job_status");
  const Element printing = report.add("action_id", job.actionId)
                               .add("uuid", job.uuid)
                               .add("ready_for_next_job", yesOrNo(hasEnded(job)))
                               .group("status_printing")
                               .add("print_state", progress)
                               .add("position_in_transport", job.position)
                               .add("error_code", job.errorCode)
                               .add("copies_done", job.copiesDone)
                               .add("copies_total_specified", job.copies);
  if (state.capabilities.laminator != LaminatorType::None) {
    printing.add("laminator_state", state.status.laminatorState);
  }
  if (job.encodesStripe) report.group("status_mag").add("mag_state", progress);
  if (job.encodesContact) report.group("status_contact").add("contact_state", progress);
  if (job.encodesContactless) report.group("status_contactless").add("contactless_state", progress);
  exchange.reply.data = report.text();
}

void reportJobList(Exchange& exchange) {
  const Report report("get_job_list");
  for (const Job& job : exchange.state.jobs.list) {
    report.group("job")
        .add("action_id", job.actionId)
        .add("uuid", job.uuid)
        .add("print_state", nameOf(job.state));
  }
  exchange.reply.data = report.text();
}

void printTestCard(Exchange& exchange) {
  const Request& request = exchange.request;
  const int copies = request.parameter2 << 8 | request.parameter3;
  require(copies > 0, Refusal::CopiesOutOfRange);
  require(request.word <= 1, Refusal::InvalidParameter3);
  const std::uint32_t actionId = exchange.state.jobs.nextActionId++;
  acceptJob(exchange.state, {.actionId = actionId,
                             .kind = JobKind::TestCard,
                             .uuid = fmt::format("00000000-0000-4000-8000-{:012x}", actionId),
                             .copies = copies});
  exchange.reply.actionId = actionId;
}

}  // namespace simulator
