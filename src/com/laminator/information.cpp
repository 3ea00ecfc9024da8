// What the laminator tells of itself.
#include "com/laminator/laminator.h"

namespace tavrin {
namespace {

// Which of the two a member uses doesn't follow from how many parameters it has.
constexpr const char* kNullParameter = "Return parameter cannot be NULL.";
constexpr const char* kNullParameters = "Return parameters cannot be NULL.";

template <class Parser>
void listReadings(Call& call, StatusType type, Parser parser, VARIANT* out) {
  requireArgument(out != nullptr, kNullParameter);
  requireLaminator(call);
  call.handOutLines(out, parser(call.readStatus(type), call.error));
}

}  // namespace

HRESULT CLaminator::GetLaminatorInfo(BSTR* serialNumber, BSTR* firmwareVersion, BSTR* mediaVersion,
                                     short* alarmCode) {
  return onPrinter("GetLaminatorInfo", alarmCode, [&](Call& call) {
    requireLaminator(call);
    requireArgument(serialNumber && firmwareVersion && mediaVersion, kNullParameters);
    const std::string reply =
        call.printer().getPrinterID(kDefaultBufferSize, call.response, call.error);
    call.check();
    call.noteSecurityFlags();

    const LaminatorInfo info = XMLParser::parseLaminatorInfo(reply, call.error);
    if (info.serialNumber) handOut(serialNumber, *info.serialNumber);
    if (info.firmwareVersion) handOut(firmwareVersion, *info.firmwareVersion);
    if (info.mediaVersion) handOut(mediaVersion, *info.mediaVersion);
  });
}

HRESULT CLaminator::GetLaminatorCardCount(LONG* cardsLaminated, LONG* cardsProcessed,
                                          short* alarmCode) {
  return onPrinter("GetLaminatorCardCount", alarmCode, [&](Call& call) {
    requireLaminator(call);
    requireArgument(cardsLaminated && cardsProcessed, kNullParameter);
    setToZero(cardsLaminated, cardsProcessed);
    const LaminatorCardCount count =
        XMLParser::parseLaminatorCardCount(call.readStatus(StatusType::CardCount), call.error);
    handOut(cardsLaminated, count.laminated);
    handOut(cardsProcessed, count.processed);
  });
}

HRESULT CLaminator::GetLaminateParams(VARIANT_BOOL topLaminate, LONG* type, BSTR* partNumber,
                                      BSTR* description, BSTR* oem, LONG* initialSize,
                                      LONG* panelsRemaining, short* alarmCode) {
  return onPrinter("GetLaminateParams", alarmCode, [&](Call& call) {
    requireLaminator(call);
    requireArgument(type && partNumber && description && oem && initialSize && panelsRemaining,
                    kNullParameters);
    setToZero(type, initialSize, panelsRemaining);
    call.refreshMediaStatus();

    const LaminateData& laminate = toBool(topLaminate) ? call.configVars.topLaminateMedia
                                                       : call.configVars.bottomLaminateMedia;
    handOut(type, laminate.type);
    handOut(partNumber, laminate.partNumber.empty() ? "NA" : laminate.partNumber);
    handOut(description, laminate.description);
    handOut(oem, laminate.oemCountry);
    handOut(initialSize, laminate.initialSize);
    handOut(panelsRemaining, laminate.panelsRemaining);
  });
}

HRESULT CLaminator::GetLaminatorSensorStates(VARIANT* sensorStates, short* alarmCode) {
  return onPrinter("GetLaminatorSensorStates", alarmCode, [&](Call& call) {
    listReadings(call, StatusType::Sensors, XMLParser::parseLaminatorSensorStates, sensorStates);
  });
}

HRESULT CLaminator::GetLaminatorSensorValues(VARIANT* sensorValues, short* alarmCode) {
  return onPrinter("GetLaminatorSensorValues", alarmCode, [&](Call& call) {
    listReadings(call, StatusType::Sensors, XMLParser::parseLaminatorSensorValues, sensorValues);
  });
}

HRESULT CLaminator::GetLaminatorOdometerValues(VARIANT* odometerValues, short* alarmCode) {
  return onPrinter("GetLaminatorOdometerValues", alarmCode, [&](Call& call) {
    listReadings(call, StatusType::LaminatorUpTimes, XMLParser::parseLaminatorUpTimes,
                 odometerValues);
  });
}

HRESULT CLaminator::GetLaminatorStatus(BSTR* status, LONG* errorCode, LONG* jobsPending,
                                       LONG* jobsActive, LONG* jobsComplete, LONG* jobErrors,
                                       LONG* jobsTotal, LONG* nextActionID, short* alarmCode) {
  return onPrinter("GetLaminatorStatus", alarmCode, [&](Call& call) {
    requireArgument(status && errorCode && jobsPending && jobsActive && jobsComplete && jobErrors &&
                        jobsTotal && nextActionID,
                    kNullParameters);
    // Handed out after a failed read too, when the counters are -1.
    const GeneralStatus general = call.helpers.getGeneralStatus(call.response, call.error);
    handOut(errorCode, general.error);
    handOut(jobsPending, general.num_jobs_receiving_or_pending);
    handOut(jobsActive, general.num_jobs_inprogress);
    handOut(jobsComplete, general.num_jobs_done_ok);
    handOut(jobErrors, general.num_jobs_done_error);
    handOut(jobsTotal, general.num_jobs_total);
    handOut(nextActionID, general.action_id_next);
    handOut(status, VarUtils::StringtoWString(general.laminator_state));
  });
}

}  // namespace tavrin
