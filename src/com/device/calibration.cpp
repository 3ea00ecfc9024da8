// The colour calibration tables.
#include "com/device/device.h"
#include "core/text.h"

namespace tavrin {

HRESULT CDevice::GetCalibrationTableData(CalibrationTableEnum calibrationTable,
                                         BSTR* xmlCalibrationData, short* alarmCode) {
  return onPrinter("GetCalibrationTableData", alarmCode, [&](Call& call) {
    const std::uint8_t type = byteArgument(calibrationTable, "calibrationTable");
    requireArgument(xmlCalibrationData != nullptr, "Argument 'xmlCalibrationData' cannot be NULL.");
    const std::string table =
        call.printer().getCalLUTData(type, kDocumentBufferSize, call.response, call.error);
    call.check();
    handOut(xmlCalibrationData, VarUtils::BytestoWString(table));
  });
}

HRESULT CDevice::LoadCalibrationTableData(BSTR xmlCalibrationData, short* alarmCode) {
  return onPrinter("LoadCalibrationTableData", alarmCode, [&](Call& call) {
    requireText(xmlCalibrationData, "xmlCalibrationData");
    const std::string table = narrowArgument(xmlCalibrationData, "Argument 'xmlCalibrationData'");
    call.refreshSecurityFlags();
    call.requireNoForeignReservation();
    // Start-action signs with the host key, which no print has fetched yet after Open.
    if (call.configVars.authEnabled && call.printer().keys().hostAuthentication.isZero()) {
      call.helpers.initSecurityKeys(call.error);
      call.check();
    }
    call.printer().sendJob(JobType::CalibrationTable, asBytes(table), SendLayers::No, call.response,
                           call.error);
  });
}

HRESULT CDevice::GetCalibrationTableNames(VARIANT* defaultTableNames, VARIANT* installedTableNames,
                                          short* alarmCode) {
  return onPrinter("GetCalibrationTableNames", alarmCode, [&](Call& call) {
    requireNonNull(defaultTableNames, installedTableNames);
    const auto [first, second] = call.configuration().calLUTEntries;
    call.handOutLines(defaultTableNames, {first.defaultName, second.defaultName});
    call.handOutLines(installedTableNames, {first.currentName, second.currentName});
  });
}

HRESULT CDevice::get_ActiveLUTTable(CalibrationTableEnum* pVal) {
  return getProperty("GetActiveLUTTable", pVal,
                     [](Call& call) { return call.configuration().activeLUT.value; });
}

HRESULT CDevice::put_ActiveLUTTable(CalibrationTableEnum value) {
  return onPrinter("SetActiveLUTTable", [&](Call& call) {
    requireArgument(value == LUT1Installed || value == LUT2Installed,
                    "Invalid calibration table, 'LUT1Installed' or 'LUT2Installed' only.");
    call.refreshConfiguration();
    call.requireNoForeignReservation();
    Call::requireInRange("Invalid 'LUT Table' value", value, call.configVars.activeLUT);
    call.xmlConfig.setActiveLUTTable(static_cast<std::uint8_t>(value));
    call.sendConfiguration();
  });
}

}  // namespace tavrin
