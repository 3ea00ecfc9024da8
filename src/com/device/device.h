// The Device object: the open printer's identity, settings, status and maintenance. Its members are
// in one file for each topic.
#pragma once

#include "com/printer_object.h"

namespace tavrin {

class CDevice final : public PrinterObject<IDevice> {
 public:
  CDevice() : PrinterObject(CLSID_Device) {}

  // calibration.cpp
  STDMETHODIMP GetCalibrationTableData(CalibrationTableEnum calibrationTable,
                                       BSTR* xmlCalibrationData, short* alarmCode) override;
  STDMETHODIMP LoadCalibrationTableData(BSTR xmlCalibrationData, short* alarmCode) override;
  STDMETHODIMP GetCalibrationTableNames(VARIANT* defaultTableNames, VARIANT* installedTableNames,
                                        short* alarmCode) override;
  STDMETHODIMP get_ActiveLUTTable(CalibrationTableEnum* pVal) override;
  STDMETHODIMP put_ActiveLUTTable(CalibrationTableEnum value) override;

  // encoders.cpp
  STDMETHODIMP GetMagneticEncoderConfiguration(BSTR* headType, BSTR* stripeLocation) override;
  STDMETHODIMP GetMagStartSentinelOffset(MagTrackNumberEnum trkNumber, short* offset,
                                         short* alarmCode) override;
  STDMETHODIMP SetMagStartSentinelOffset(MagTrackNumberEnum trkNumber, short offset,
                                         short* alarmCode) override;
  STDMETHODIMP get_MagVerificationThreshold(BYTE* pVal) override;
  STDMETHODIMP put_MagVerificationThreshold(BYTE value) override;
  STDMETHODIMP GetSmartCardConfiguration(BSTR* commChannel, BSTR* scContact,
                                         BSTR* scContactless) override;
  STDMETHODIMP get_SmartCardOffset(LONG* pVal) override;
  STDMETHODIMP put_SmartCardOffset(LONG value) override;
  STDMETHODIMP get_SmartCardMifareOffset(LONG* pVal) override;
  STDMETHODIMP put_SmartCardMifareOffset(LONG value) override;

  // identity.cpp
  STDMETHODIMP GetDeviceInfo(BSTR* vendor, BSTR* model, BSTR* serialNumber, BSTR* mac,
                             BSTR* headSerialNumber, BSTR* oemCode, BSTR* fwVersion,
                             BSTR* mediaVersion, BSTR* heaterVersion, BSTR* tavrinVersion,
                             short* alarmCode) override;
  STDMETHODIMP GetCapabilities(CapabilitiesReportTypeEnum reportType, BSTR* xmlCapabilities,
                               short* alarmCode) override;
  STDMETHODIMP get_PrinterType(BSTR* pVal) override;
  STDMETHODIMP get_PrintCapability(TransferTypeEnum* pVal) override;
  STDMETHODIMP get_ImageTransferType(TransferTypeEnum* pVal) override;
  STDMETHODIMP get_HasLaminator(VARIANT_BOOL* pVal) override;
  STDMETHODIMP get_HasBarcode(VARIANT_BOOL* pVal) override;

  // maintenance.cpp
  STDMETHODIMP UpgradeFirmware(BSTR firmwareFile, short* alarmCode) override;
  STDMETHODIMP FlipCard(short* alarmCode) override;
  STDMETHODIMP GetClock(BYTE* month, BYTE* day, LONG* year, BYTE* hour, BYTE* minute,
                        short* alarmCode) override;
  STDMETHODIMP SetClock(BYTE month, BYTE day, LONG year, BYTE hour, BYTE minute,
                        short* alarmCode) override;

  // media.cpp
  STDMETHODIMP GetRibbonParams(LONG* type, BSTR* partNumber, BSTR* description, BSTR* oemCode,
                               LONG* initialSize, LONG* panelsRemaining, short* alarmCode) override;
  STDMETHODIMP GetFilmParams(LONG* type, BSTR* partNumber, BSTR* description, BSTR* oemCode,
                             LONG* initialSize, LONG* panelsRemaining, short* alarmCode) override;
  STDMETHODIMP GetCustomCardConfiguration(BYTE cardNumber, BSTR* xmlCardConfig,
                                          short* alarmCode) override;
  STDMETHODIMP SetCustomCardConfiguration(BSTR xmlCardConfig, short* alarmCode) override;

  // network.cpp
  STDMETHODIMP GetNetworkParams(BSTR* mac, BSTR* ipAddress, BSTR* submask, BSTR* gateway,
                                VARIANT_BOOL* dhcpEnabled, short* alarmCode) override;
  STDMETHODIMP SetNetworkParams(BSTR ipAddress, BSTR submask, BSTR gateway,
                                BoolTypeEnum dhcpEnabled, short* alarmCode) override;
  STDMETHODIMP get_SNMPEnabled(VARIANT_BOOL* pVal) override;
  STDMETHODIMP put_SNMPEnabled(VARIANT_BOOL value) override;

  // panel.cpp
  STDMETHODIMP BuildOCPMessage(BYTE lineNumber, BSTR message, VARIANT_BOOL underlineMsg,
                               VARIANT_BOOL reverseMsg, VARIANT_BOOL toggleMsg,
                               VARIANT_BOOL doubleSize) override;
  STDMETHODIMP DisplayOCPMessage(VARIANT_BOOL lockOCP, short* alarmCode) override;
  STDMETHODIMP ClearOCPMessage(VARIANT_BOOL lockOCP, short* alarmCode) override;
  STDMETHODIMP GetDisplayedOCPMessage(BSTR* ocpMessage, short* alarmCode) override;
  STDMETHODIMP SelectOCPButton(OCPButtonEnum button, short* alarmCode) override;
  STDMETHODIMP ResumeFromStandby(short* alarmCode) override;
  STDMETHODIMP get_OCPLanguage(OCPLanguageEnum* pVal) override;
  STDMETHODIMP put_OCPLanguage(OCPLanguageEnum value) override;
  STDMETHODIMP get_LCDContrast(BYTE* pVal) override;
  STDMETHODIMP put_LCDContrast(BYTE value) override;

  // print_engine.cpp
  STDMETHODIMP get_HeadResistance(LONG* pVal) override;
  STDMETHODIMP put_HeadResistance(LONG value) override;
  STDMETHODIMP GetPanelPowerLevels(BYTE* yellowPanel, BYTE* magentaPanel, BYTE* cyanPanel,
                                   BYTE* kResinFront, BYTE* kResinBack, BYTE* kDye,
                                   BYTE* overlayPanel, BYTE* uvFront, BYTE* uvBack,
                                   short* alarmCode) override;
  STDMETHODIMP GetPanelPowerLevelsEx(BYTE* yellowPanel, BYTE* magentaPanel, BYTE* cyanPanel,
                                     BYTE* kResinFront, BYTE* kResinBack, BYTE* kDye,
                                     BYTE* overlayPanel, BYTE* uvFront, BYTE* uvBack,
                                     BYTE* inhibitPanel, BYTE* helperPanel,
                                     short* alarmCode) override;
  STDMETHODIMP SetPanelPowerLevels(BYTE yellowPanel, BYTE magentaPanel, BYTE cyanPanel,
                                   BYTE kResinFront, BYTE kResinBack, BYTE kDye, BYTE overlayPanel,
                                   BYTE uvFront, BYTE uvBack, short* alarmCode) override;
  STDMETHODIMP SetPanelPowerLevelsEx(BYTE yellowPanel, BYTE magentaPanel, BYTE cyanPanel,
                                     BYTE kResinFront, BYTE kResinBack, BYTE kDye,
                                     BYTE overlayPanel, BYTE uvFront, BYTE uvBack,
                                     BYTE inhibitPanel, BYTE helperPanel,
                                     short* alarmCode) override;
  STDMETHODIMP GetTransferTempOffsets(LONG* topSnglOffset, LONG* botSnglOffset, LONG* topDblOffset,
                                      LONG* botDblOffset, short* alarmCode) override;
  STDMETHODIMP SetTransferTempOffsets(LONG topSnglOffset, LONG botSnglOffset, LONG topDblOffset,
                                      LONG botDblOffset, short* alarmCode) override;

  // security.cpp
  STDMETHODIMP get_AuthenticationEnabled(VARIANT_BOOL* pVal) override;
  STDMETHODIMP get_EncryptionEnabled(VARIANT_BOOL* pVal) override;
  STDMETHODIMP LockPrinter(short* alarmCode) override;
  STDMETHODIMP UnlockPrinter(LONG timeout, short* alarmCode) override;
  STDMETHODIMP get_IsPrinterLocked(VARIANT_BOOL* pVal) override;
  STDMETHODIMP put_PrinterLockKey(VARIANT key) override;
  STDMETHODIMP put_PrinterEncryptionKey(VARIANT key) override;
  STDMETHODIMP GetNVMEMData(BSTR* xmlNVMEMData, short* alarmCode) override;
  STDMETHODIMP SetNVMEMData(BSTR xmlNVMEMData, short* alarmCode) override;

  // settings.cpp
  STDMETHODIMP GetConfiguration(BSTR* xmlConfig, short* alarmCode) override;
  STDMETHODIMP SetConfiguration(BSTR xmlConfigData, short* alarmCode) override;
  STDMETHODIMP get_StandbyTimeout(StandbyTimeoutEnum* pVal) override;
  STDMETHODIMP put_StandbyTimeout(StandbyTimeoutEnum value) override;
  STDMETHODIMP get_ErrorControlLevel(ErrorControlLevelEnum* pVal) override;
  STDMETHODIMP put_ErrorControlLevel(ErrorControlLevelEnum value) override;
  STDMETHODIMP GetCleaningIntervals(LONG* feederPath, LONG* atmPath, LONG* transferPath) override;
  STDMETHODIMP SetCleaningIntervals(LONG feederPath, LONG atmPath, LONG transferPath,
                                    short* alarmCode) override;
  STDMETHODIMP get_CleanWarningThreshold(LONG* pVal) override;
  STDMETHODIMP put_CleanWarningThreshold(LONG value) override;
  STDMETHODIMP get_USBReadTimeout(LONG* readTimeout) override;
  STDMETHODIMP put_USBReadTimeout(LONG value) override;
  STDMETHODIMP get_USBWriteTimeout(LONG* writeTimeout) override;
  STDMETHODIMP put_USBWriteTimeout(LONG value) override;
  STDMETHODIMP get_USBSpeed(USBSpeedEnum* pVal) override;
  STDMETHODIMP put_USBSpeed(USBSpeedEnum value) override;

  // status.cpp
  STDMETHODIMP GetPrinterStatus(BSTR* status, LONG* error, LONG* jobsPending, LONG* jobsActive,
                                LONG* jobsComplete, LONG* jobErrors, LONG* jobsTotal,
                                LONG* nextActionID, short* alarmCode) override;
  STDMETHODIMP GetPrinterStatusEx(BSTR* status, LONG* error, LONG* warning, LONG* jobsPending,
                                  LONG* jobsActive, LONG* jobsComplete, LONG* jobErrors,
                                  LONG* jobsTotal, LONG* nextActionID, short* alarmCode) override;
  STDMETHODIMP GetStatusMessageString(LONG statusCode, BSTR* message) override;
  STDMETHODIMP get_ParamChgCounter(LONG* pVal) override;
  STDMETHODIMP GetTotalCardCount(LONG* cardCount, short* alarmCode) override;
  STDMETHODIMP GetRejectCardCount(LONG* cardsInBin, LONG* cardsRejected, short* alarmCode) override;
  STDMETHODIMP ClearRejectBinCounter(short* alarmCode) override;
  STDMETHODIMP GetAvailableMemory(MemorySourceEnum memType, LONG* memSize,
                                  short* alarmCode) override;
  STDMETHODIMP GetSensorStates(VARIANT* sensorStates, short* alarmCode) override;
  STDMETHODIMP GetSensorValues(VARIANT* sensorValues, short* alarmCode) override;
  STDMETHODIMP GetI2CErrorStats(BSTR* xmlErrorStats, short* alarmCode) override;
  STDMETHODIMP GetLog(LogTypeEnum logType, VARIANT_BOOL clear, BSTR* xmlLog,
                      short* alarmCode) override;

  // wireless.cpp
  STDMETHODIMP GetWirelessParams(VARIANT_BOOL* snmpEnabled, VARIANT_BOOL* dhcpEnabled,
                                 BSTR* ipAddress, BSTR* submask, BSTR* gateway,
                                 VARIANT_BOOL* radioEnabled,
                                 WirelessSecurityTypeEnum* wirelessSecurity,
                                 WirelessCryptoTypeEnum* wirelessCrypto, BSTR* ssid, BSTR* bssid,
                                 BYTE* channel, short* alarmCode) override;
  STDMETHODIMP SetWirelessParams(BoolTypeEnum snmpEnabled, BoolTypeEnum dhcpEnabled, BSTR ipAddress,
                                 BSTR submask, BSTR gateway, BoolTypeEnum radioEnabled,
                                 WirelessSecurityTypeEnum wirelessSecurity,
                                 WirelessCryptoTypeEnum wirelessCrypto, BSTR ssid, BSTR bssid,
                                 VARIANT wirelessKey, BYTE channel, short* alarmCode) override;
  STDMETHODIMP ScanWirelessAccessPoints(LONG scanIterations, BSTR* xmlAccessPoints,
                                        short* alarmCode) override;
  STDMETHODIMP GetWirelessStatus(VARIANT* wirelessStatus, short* alarmCode) override;
  STDMETHODIMP GetWirelessRadioStatus(VARIANT* radioStatus, short* alarmCode) override;
  STDMETHODIMP get_WirelessMACAddress(BSTR* pVal) override;
};

// A switch as the printer takes it. VARIANT_TRUE, which scripts and .NET pass for True and the
// getters hand out for these very switches, switches it on as True_BT does. Any other value fails
// with 65008 and "Argument 'name' is invalid.".
BoolType switchArgument(BoolTypeEnum value, const char* name);

// The addresses that a caller gives for the Ethernet or the wireless port, as the printer takes
// them; an empty one is left as it is.
struct PortAddresses {
  PortAddresses(const wchar_t* address, const wchar_t* mask, const wchar_t* router);

  NetworkParams params(BoolType snmp, BoolType dhcp) const {
    return {.snmp = snmp,
            .dhcp = dhcp,
            .ipAddress = ipAddress,
            .subnetMask = subnetMask,
            .gateway = gateway};
  }

  std::string ipAddress;
  std::string subnetMask;
  std::string gateway;
};

}  // namespace tavrin
