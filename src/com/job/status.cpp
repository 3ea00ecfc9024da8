// Following the printer's jobs.
#include <fmt/core.h>

#include "com/job/job.h"

namespace tavrin {
namespace {

// The caller's pointers, in the order in which they stand in the methods.
struct StatusOut {
  BSTR* uuidJob;
  VARIANT_BOOL* readyForNextJob;
  BSTR* printingStatus;
  BSTR* cardPosition;
  LONG* errorCode;
  LONG* copiesCompleted;
  LONG* copiesRequested;
  BSTR* magStatus;
  BSTR* contactStatus;
  BSTR* contactlessStatus;
};

void handOutNumbers(const StatusOut& out, const JobStatusRecord& status) {
  handOut(out.readyForNextJob, status.readyForNextJob);
  handOut(out.errorCode, status.errorCode);
  handOut(out.copiesCompleted, status.copiesDone);
  handOut(out.copiesRequested, status.copiesTotal);
}

void readJobStatus(Call& call, LONG actionID, const StatusOut& out) {
  if (actionID < 1) throwInvalidArgument(fmt::format("Invalid 'actionID' value: {}.", actionID));
  requireNonNull(out.uuidJob, out.readyForNextJob, out.printingStatus, out.cardPosition,
                 out.errorCode, out.copiesCompleted, out.copiesRequested, out.magStatus,
                 out.contactStatus, out.contactlessStatus);

  JobStatusRecord& status = call.jobVars.jobStatus;
  status = {.actionId = actionID};
  handOutNumbers(out, status);  // so they are 0 after a failure
  call.helpers.getJobStatus(call.response, call.error);
  call.check();

  handOutNumbers(out, status);
  handOut(out.uuidJob, status.uuid);
  handOut(out.printingStatus, status.printState);
  handOut(out.cardPosition, status.positionInTransport);
  handOut(out.magStatus, status.magState);
  handOut(out.contactStatus, status.contactState);
  handOut(out.contactlessStatus, status.contactlessState);
}

}  // namespace

HRESULT CJob::GetJobStatus(LONG actionID, BSTR* uuidJob, BSTR* printingStatus, BSTR* cardPosition,
                           LONG* errorCode, LONG* copiesCompleted, LONG* copiesRequested,
                           BSTR* magStatus, BSTR* contactStatus, BSTR* contactlessStatus,
                           short* alarmCode) {
  return onPrinter("GetJobStatus", alarmCode, [&](Call& call) {
    VARIANT_BOOL unasked = VARIANT_FALSE;
    readJobStatus(call, actionID,
                  {uuidJob, &unasked, printingStatus, cardPosition, errorCode, copiesCompleted,
                   copiesRequested, magStatus, contactStatus, contactlessStatus});
  });
}

HRESULT CJob::GetJobStatusEx(LONG actionID, BSTR* uuidJob, VARIANT_BOOL* readyForNextJob,
                             BSTR* printingStatus, BSTR* cardPosition, LONG* errorCode,
                             LONG* copiesCompleted, LONG* copiesRequested, BSTR* magStatus,
                             BSTR* contactStatus, BSTR* contactlessStatus, short* alarmCode) {
  return onPrinter("GetJobStatusEx", alarmCode, [&](Call& call) {
    readJobStatus(call, actionID,
                  {uuidJob, readyForNextJob, printingStatus, cardPosition, errorCode,
                   copiesCompleted, copiesRequested, magStatus, contactStatus, contactlessStatus});
  });
}

HRESULT CJob::GetJobList(VARIANT* jobList, short* alarmCode) {
  return onPrinter("GetJobList", alarmCode, [&](Call& call) {
    requireNamed(jobList, "jobList");
    const Helpers::Lines jobs = call.helpers.getJobList(call.response, call.error);
    call.check();
    throwIfFailed(VarUtils::StringVectortoVariant(jobs, jobList));
  });
}

}  // namespace tavrin
