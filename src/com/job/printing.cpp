// The members that print and encode cards.
#include <utility>

#include "com/job/card_job.h"
#include "com/job/job.h"
#include "link/settings.h"
#include "platform/scope_exit.h"

namespace tavrin {
namespace {

void requireLayers(Call& call) {
  if (call.printer().getGraphicsCount() == 0) Call::fail(ErrorId::EmptyData, Severity::Retry);
}

void sendMagneticJob(Call& call, LONG copies, const std::array<const wchar_t*, 3>& tracks,
                     SendLayers layers, LONG* actionID) {
  requireNonNull(actionID);
  call.requireMagEncoder();
  if (layers == SendLayers::Yes) requireLayers(call);
  call.helpers.validateMagEncoderType(call.jobVars.magEncodingType, call.error);
  call.check();
  call.requireNoForeignReservation();
  populateJobData(call, copies, layers, convertTrackData(call.jobVars, tracks));
  sendCardJob(call, layers, *actionID);
}

}  // namespace

HRESULT CJob::runJob(const char* method, LONG* actionID, short* alarmCode, Polls polls,
                     const std::function<void(Call&)>& body) {
  const ComPtr<IJob> keepAlive(this);
  if (actionID != nullptr) *actionID = 0;
  ++mRunningJobs;
  if (polls == Polls::Pause) mBuildingJob = true;

  // However the job ends, even if its printer is closed meanwhile, no layer is left for the next.
  TVQPrn* printer = mOwnSession->printer;
  const HRESULT result = onPrinter(method, alarmCode, [&](Call& call) {
    printer = &call.printer();
    const ScopeExit cleanUp([&] {
      printer->closeIfENET();
      call.xmlJobControl.discardJobElements();
      clearLayers(std::exchange(printer, nullptr));
    });
    body(call);
  });
  // A job that didn't get as far as its body drops them too, even one that couldn't have the locks.
  if (printer != nullptr) clearLayers(printer);

  mBuildingJob = false;
  --mRunningJobs;
  return result;
}

HRESULT CJob::PrintGraphicsLayers(LONG copies, LONG* actionID, short* alarmCode) {
  return runJob("PrintGraphicsLayers", actionID, alarmCode, Polls::Continue, [&](Call& call) {
    requireNonNull(actionID);
    requireLayers(call);
    if (linkSettings().spm == 0) {
      call.refreshCapabilities();
      call.requireNoForeignReservation();
    }
    populateJobData(call, copies, SendLayers::Yes);
    sendCardJob(call, SendLayers::Yes, *actionID);
  });
}

HRESULT CJob::PrintGraphicsLayersWithMagData(LONG copies, BSTR track1, BSTR track2, BSTR track3,
                                             LONG* actionID, short* alarmCode) {
  return runJob(
      "PrintGraphicsLayersWithMagData", actionID, alarmCode, Polls::Continue, [&](Call& call) {
        sendMagneticJob(call, copies, {track1, track2, track3}, SendLayers::Yes, actionID);
      });
}

HRESULT CJob::MagDataOnly(LONG copies, BSTR track1, BSTR track2, BSTR track3, LONG* actionID,
                          short* alarmCode) {
  return runJob("MagDataOnly", actionID, alarmCode, Polls::Pause, [&](Call& call) {
    sendMagneticJob(call, copies, {track1, track2, track3}, SendLayers::No, actionID);
  });
}

HRESULT CJob::SmartCardDataOnly(LONG copies, LONG* actionID, short* alarmCode) {
  return runJob("SmartCardDataOnly", actionID, alarmCode, Polls::Pause, [&](Call& call) {
    requireNonNull(actionID);
    call.refreshCapabilities();
    const XMLJobControl& builder = call.xmlJobControl;
    if (!builder.isContactEncoderAvailable() && !builder.isContactlessEncoderAvailable()) {
      Call::fail(ErrorId::NoSmartCardEncoder);
    }
    call.requireNoForeignReservation();
    requireArgument(
        builder.getSmartCardCount(Side::Front) + builder.getSmartCardCount(Side::Back) > 0,
        "No JobControl smartcard entries found.");
    populateJobData(call, copies, SendLayers::No);
    sendCardJob(call, SendLayers::No, *actionID);
  });
}

HRESULT CJob::TestPrint(unsigned char testImage, LONG copies, VARIANT_BOOL doubleSided,
                        LONG* actionID, short* alarmCode) {
  return onPrinter("TestPrint", alarmCode, [&](Call& call) {
    requireNonNull(actionID);
    call.requireNoForeignReservation();
    copies = defaultCopies(call.jobVars, copies);
    Call::requireInRange("Invalid 'copies' value", copies, 1, UINT16_MAX);
    call.printer().testPrint(testImage, static_cast<std::uint16_t>(copies),
                             toBool(doubleSided) ? TestPrintSides::Dual : TestPrintSides::Single,
                             call.response, call.error);
    call.check();
    handOut(actionID, call.response.actionId);
  });
}

}  // namespace tavrin
