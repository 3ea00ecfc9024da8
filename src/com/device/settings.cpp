// The configuration as a whole, and its settings for standby, errors, cleaning and USB.
#include "com/device/device.h"

namespace tavrin {
namespace {

// Some firmware reports its USB time-outs in milliseconds.
std::int32_t inSeconds(std::int32_t timeout) { return timeout < 1000 ? timeout : timeout / 1000; }

}  // namespace

HRESULT CDevice::GetConfiguration(BSTR* xmlConfig, short* alarmCode) {
  return onPrinter("GetConfiguration", alarmCode, [&](Call& call) {
    requireNamed(xmlConfig, "xmlConfig");
    const std::string reply = call.helpers.getConfig(call.response, call.error);
    call.check();
    handOut(xmlConfig, VarUtils::BytestoWString(reply));
  });
}

HRESULT CDevice::SetConfiguration(BSTR xmlConfigData, short* alarmCode) {
  return onPrinter("SetConfiguration", alarmCode, [&](Call& call) {
    requireText(xmlConfigData, "xmlConfigData");
    // The document may carry the wireless key.
    const SecretString document = narrowSecretArgument(xmlConfigData, "Argument 'xmlConfigData'");
    call.requireNoForeignReservation();
    call.helpers.sendConfiguration(document, Reread::Yes, call.response, call.error);
  });
}

HRESULT CDevice::get_StandbyTimeout(StandbyTimeoutEnum* pVal) {
  return getProperty("GetStandbyTimeout", pVal,
                     [](Call& call) { return call.configuration().standbyTimeout; });
}

HRESULT CDevice::put_StandbyTimeout(StandbyTimeoutEnum value) {
  return onPrinter("SetStandbyTimeout", [&](Call& call) {
    call.requireNoForeignReservation();
    call.xmlConfig.setStandbyTimeout(static_cast<std::int32_t>(value));
    call.sendConfiguration();
  });
}

HRESULT CDevice::get_ErrorControlLevel(ErrorControlLevelEnum* pVal) {
  return getProperty("GetErrorControlLevel", pVal,
                     [](Call& call) { return call.configuration().errorControlLevel; });
}

HRESULT CDevice::put_ErrorControlLevel(ErrorControlLevelEnum value) {
  return onPrinter("SetErrorControlLevel", [&](Call& call) {
    call.requireNoForeignReservation();
    call.xmlConfig.setErrorControlLevel(static_cast<ErrorControlLevel>(value));
    call.sendConfiguration();
  });
}

HRESULT CDevice::GetCleaningIntervals(LONG* feederPath, LONG* atmPath, LONG* transferPath) {
  return onPrinter("GetCleaningIntervals", [&](Call& call) {
    requireNonNull(feederPath, atmPath, transferPath);
    setToZero(feederPath, atmPath, transferPath);
    const ConfigurationVariables& config = call.configuration();
    handOut(feederPath, config.feederPathInterval.value);
    handOut(atmPath, config.atmPathInterval.value);
    handOut(transferPath, config.transferPathInterval.value);
  });
}

HRESULT CDevice::SetCleaningIntervals(LONG feederPath, LONG atmPath, LONG transferPath,
                                      short* alarmCode) {
  return onPrinter("SetCleaningIntervals", alarmCode, [&](Call& call) {
    const ConfigurationVariables& config = call.configuration();
    call.requireNoForeignReservation();
    Call::requireInRange("Invalid 'feederPath' value", feederPath, config.feederPathInterval);
    if (config.isAstrel) {
      Call::requireInRange("Invalid 'atmPath' value", atmPath, config.atmPathInterval);
      Call::requireInRange("Invalid 'transferPath' value", transferPath,
                           config.transferPathInterval);
    }
    call.xmlConfig.setCleaningIntervals(feederPath, atmPath, transferPath);
    call.sendConfiguration();
  });
}

HRESULT CDevice::get_CleanWarningThreshold(LONG* pVal) {
  return getProperty("GetCleanWarningThreshold", pVal,
                     [](Call& call) { return call.configuration().cleanWarningThreshold.value; });
}

HRESULT CDevice::put_CleanWarningThreshold(LONG value) {
  return onPrinter("SetCleanWarningThreshold", [&](Call& call) {
    call.refreshConfiguration();
    call.requireNoForeignReservation();
    Call::requireInRange("Invalid threshold value", value, call.configVars.cleanWarningThreshold);
    call.xmlConfig.setCleanWarningThreshold(value);
    call.sendConfiguration();
  });
}

HRESULT CDevice::get_USBReadTimeout(LONG* readTimeout) {
  return getProperty("GetUSBReadTimeout", readTimeout,
                     [](Call& call) { return inSeconds(call.configuration().usbReadTimeout); });
}

HRESULT CDevice::put_USBReadTimeout(LONG value) {
  return onPrinter("SetUSBReadTimeout", [&](Call& call) {
    Call::requireInRange("Invalid 'readTimeout' value", value,
                         call.configuration().usbReadTimeoutLimits);
    call.requireNoForeignReservation();
    call.xmlConfig.setUSBTimeouts(value, std::nullopt);
    call.sendConfiguration();
  });
}

HRESULT CDevice::get_USBWriteTimeout(LONG* writeTimeout) {
  return getProperty("GetUSBWriteTimeout", writeTimeout,
                     [](Call& call) { return inSeconds(call.configuration().usbWriteTimeout); });
}

HRESULT CDevice::put_USBWriteTimeout(LONG value) {
  return onPrinter("SetUSBWriteTimeout", [&](Call& call) {
    Call::requireInRange("Invalid 'writeTimeout' value", value,
                         call.configuration().usbWriteTimeoutLimits);
    call.requireNoForeignReservation();
    call.xmlConfig.setUSBTimeouts(std::nullopt, value);
    call.sendConfiguration();
  });
}

HRESULT CDevice::get_USBSpeed(USBSpeedEnum* pVal) {
  return getProperty("GetUSBSpeed", pVal, [](Call& call) { return call.configuration().usbSpeed; });
}

HRESULT CDevice::put_USBSpeed(USBSpeedEnum value) {
  return onPrinter("SetUSBSpeed", [&](Call& call) {
    call.refreshConfiguration();
    call.requireNoForeignReservation();
    call.xmlConfig.setUSBSpeed(static_cast<USBSpeed>(value));
    // On purpose: the port that would be asked may be the one that is changing its speed.
    call.sendConfiguration(Reread::No);
  });
}

}  // namespace tavrin
