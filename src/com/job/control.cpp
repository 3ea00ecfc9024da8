// Stepping in on the printer's jobs, and moving the card that is in it.
#include "com/job/card_job.h"
#include "com/job/job.h"
#include "platform/scope_exit.h"

namespace tavrin {
namespace {

void sendAction(Call& call, JobAction action) {
  call.requireNoForeignReservation();
  call.printer().jobCntrl(action, call.response, call.error);
}

// The body of a member that does nothing else.
auto sending(JobAction action) {
  return [action](Call& call) { sendAction(call, action); };
}

}  // namespace

HRESULT CJob::Reset(ResetTypeEnum resetType, short* alarmCode) {
  return onPrinter("Reset", alarmCode, [&](Call& call) {
    const std::uint8_t level = byteArgument(resetType, "resetType");
    call.requireNoForeignReservation();
    call.printer().reset(level, call.response, call.error);
  });
}

HRESULT CJob::ClearError(short* alarmCode) {
  return onPrinter("ClearError", alarmCode, [&](Call& call) {
    call.requireNoForeignReservation();
    call.printer().clearError(call.response, call.error);
  });
}

HRESULT CJob::JobReprint(LONG copies, short* alarmCode) {
  return onPrinter("JobReprint", alarmCode, [&](Call& call) {
    copies = defaultCopies(call.jobVars, copies);
    Call::requireInRange("Invalid 'copies' value", copies, 1, UINT8_MAX);
    call.requireNoForeignReservation();
    call.printer().reprint(static_cast<std::uint8_t>(copies), call.response, call.error);
  });
}

HRESULT CJob::JobAbort(VARIANT_BOOL cardReject, short* alarmCode) {
  return onPrinter("JobAbort", alarmCode,
                   sending(toBool(cardReject) ? JobAction::AbortAndReject : JobAction::Abort));
}

HRESULT CJob::JobResume(short* alarmCode) {
  return onPrinter("JobResume", alarmCode, sending(JobAction::Resume));
}

HRESULT CJob::JobRetry(short* alarmCode) {
  return onPrinter("JobRetry", alarmCode, sending(JobAction::Retry));
}

HRESULT CJob::SmartCardRetry(SmartCardTypeEnum scType, short* alarmCode) {
  return onPrinter("SmartCardRetry", alarmCode, [&](Call& call) {
    requireArgument(scType != None, "Invalid value for parameter 'scType'.");
    sendAction(call, scType == Contact ? JobAction::RetryContact : JobAction::RetryContactless);
  });
}

HRESULT CJob::JobCancel(LONG actionID, short* alarmCode) {
  return onPrinter("JobCancel", alarmCode, [&](Call& call) {
    // A host may take back a job that it names even while another holds the printer.
    if (actionID == 0) call.requireNoForeignReservation();
    call.printer().cancelAction(static_cast<std::uint32_t>(actionID),
                                actionID == 0 ? CancelType::WithoutId : CancelType::ById,
                                call.response, call.error);
  });
}

HRESULT CJob::EjectCard(short* alarmCode) {
  return onPrinter("EjectCard", alarmCode, sending(JobAction::EjectCard));
}

HRESULT CJob::EjectCardBack(short* alarmCode) {
  return onPrinter("EjectCardBack", alarmCode, sending(JobAction::EjectCardBack));
}

HRESULT CJob::RejectCard(short* alarmCode) {
  return onPrinter("RejectCard", alarmCode, sending(JobAction::RejectCard));
}

HRESULT CJob::ReturnCardToFeeder(short* alarmCode) {
  return onPrinter("ReturnCardToFeeder", alarmCode, sending(JobAction::ReturnCardToFeeder));
}

// Unlike the other jobs this one keeps the layers, for the print that follows it.
HRESULT CJob::PositionCard(LONG* actionID, short* alarmCode) {
  if (actionID != nullptr) *actionID = 0;
  return onPrinter("PositionCard", alarmCode, [&](Call& call) {
    requireNonNull(actionID);
    call.refreshCapabilities();
    call.requireNoForeignReservation();
    chooseCardDestination(call);

    const ScopeExit cleanUp([&] { call.xmlJobControl.discardJobElements(); });
    describeCard(call, 1, call.jobVars.dataSource);
    sendCardJob(call, SendLayers::No, *actionID);
  });
}

}  // namespace tavrin
