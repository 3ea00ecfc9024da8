// Where the card comes from and goes to, and what becomes of its job.
#include "com/job_control/job_control.h"

namespace tavrin {

HRESULT CJobControl::JobConfiguration(FeederSourceEnum cardSrc, BSTR card, LONG cardSize,
                                      DataSourceEnum dataSrc, VARIANT_BOOL deleteJob) {
  return onPrinter("JobConfiguration", [&](Call& call) {
    // Without the checks of the single setters: callers may pass what those refuse.
    call.jobVars.deleteAfter = toBool(deleteJob);
    call.jobVars.cardThickness = cardSize;
    call.jobVars.feederSource = static_cast<FeederSource>(cardSrc);
    call.jobVars.dataSource = static_cast<DataSource>(dataSrc);
    // The setter reports a failure itself, under its own name.
    if (hasText(card)) call.result = put_CardType(card);
  });
}

HRESULT CJobControl::get_FeederSource(FeederSourceEnum* pVal) {
  return getSetting("GetFeederSource", &JobSettings::feederSource, pVal);
}

HRESULT CJobControl::put_FeederSource(FeederSourceEnum newVal) {
  return onPrinter("SetFeederSource", [&](Call& call) {
    Call::requireModel(newVal != AutoDetect || !call.configVars.isAstrel);
    call.jobVars.feederSource = static_cast<FeederSource>(newVal);
  });
}

HRESULT CJobControl::get_CardThickness(LONG* pVal) {
  return getSetting("GetCardThickness", &JobSettings::cardThickness, pVal);
}

HRESULT CJobControl::put_CardThickness(LONG newVal) {
  return onPrinter("SetCardThickness", [&](Call& call) {
    requireArgument(newVal > 0);
    call.jobVars.cardThickness = newVal;
  });
}

HRESULT CJobControl::get_DataSource(DataSourceEnum* pVal) {
  return getSetting("GetDataSource", &JobSettings::dataSource, pVal);
}

HRESULT CJobControl::put_DataSource(DataSourceEnum newVal) {
  return putSetting("SetDataSource", &JobSettings::dataSource, newVal);
}

HRESULT CJobControl::get_Destination(DestinationTypeEnum* pVal) {
  return getSetting("GetDestination", &JobSettings::destination, pVal);
}

HRESULT CJobControl::put_Destination(DestinationTypeEnum newVal) {
  return onPrinter("SetDestination", [&](Call& call) {
    call.jobVars.destination = static_cast<DestinationType>(newVal);
    call.jobVars.SetDestinationSet(true);
  });
}

HRESULT CJobControl::get_DeleteAfter(VARIANT_BOOL* pVal) {
  return getSetting("GetDeleteAfter", &JobSettings::deleteAfter, pVal);
}

HRESULT CJobControl::put_DeleteAfter(VARIANT_BOOL newVal) {
  return putSetting("SetDeleteAfter", &JobSettings::deleteAfter, newVal);
}

HRESULT CJobControl::get_EnableOCPReprint(VARIANT_BOOL* pVal) {
  return getSetting("GetEnableOCPReprint", &JobSettings::enableOCPReprint, pVal);
}

HRESULT CJobControl::put_EnableOCPReprint(VARIANT_BOOL newVal) {
  return putSetting("SetEnableOCPReprint", &JobSettings::enableOCPReprint, newVal);
}

}  // namespace tavrin
