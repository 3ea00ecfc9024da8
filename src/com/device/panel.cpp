// The operator panel: its display, its buttons and its language.
#include "com/device/device.h"
#include "documents/keywords.h"

namespace tavrin {
namespace {

constexpr std::uint32_t kDisplayBufferSize = 32'768;

void sendToPanel(Call& call, std::string_view document) {
  call.printer().displayMessage(document, call.response, call.error);
  call.check();
}

}  // namespace

HRESULT CDevice::BuildOCPMessage(BYTE lineNumber, BSTR message, VARIANT_BOOL underlineMsg,
                                 VARIANT_BOOL reverseMsg, VARIANT_BOOL toggleMsg,
                                 VARIANT_BOOL doubleSize) {
  return onPrinter("BuildOCPMessage", [&](Call& call) {
    requireArgument(call.xmlConfig.getOCPLineCount() < XMLConfig::kMaxOCPLines,
                    "Maximum of 7 lines of data permitted.");
    Call::requireInRange("Invalid 'lineNumber' value", lineNumber, 1, XMLConfig::kMaxOCPLines);
    const std::string text = narrowArgument(message, "Argument 'message'");
    call.xmlConfig.addOCPLine({.line = lineNumber - 1,
                               .reverse = toBool(reverseMsg),
                               .underline = toBool(underlineMsg),
                               .doubleSize = toBool(doubleSize),
                               .toggle = toBool(toggleMsg),
                               .text = text.empty() ? " " : text});
  });
}

HRESULT CDevice::DisplayOCPMessage(VARIANT_BOOL lockOCP, short* alarmCode) {
  return onPrinter("DisplayOCPMessage", alarmCode, [&](Call& call) {
    requireArgument(call.xmlConfig.getOCPLineCount() > 0,
                    "No message available for display; use BuildOCPMessage.");
    call.requireNoForeignReservation();
    sendToPanel(call, call.xmlConfig.BuildDisplayMsg(toBool(lockOCP), /*refresh=*/false));
    call.xmlConfig.clearOCPStruct();
  });
}

HRESULT CDevice::ClearOCPMessage(VARIANT_BOOL lockOCP, short* alarmCode) {
  return onPrinter("ClearOCPMessage", alarmCode, [&](Call& call) {
    call.requireNoForeignReservation();
    call.xmlConfig.clearOCPStruct();
    sendToPanel(call, call.xmlConfig.BuildDisplayMsg(toBool(lockOCP), /*refresh=*/true));
  });
}

HRESULT CDevice::GetDisplayedOCPMessage(BSTR* ocpMessage, short* alarmCode) {
  return onPrinter("GetDisplayedOCPMessage", alarmCode, [&](Call& call) {
    requireNamed(ocpMessage, "ocpMessage");
    const std::string shown =
        call.printer().getDisplayedMessage(kDisplayBufferSize, call.response, call.error);
    call.check();
    handOut(ocpMessage, shown);
    call.xmlConfig.clearOCPStruct();  // odd for a read, but callers may count on a fresh start
  });
}

HRESULT CDevice::SelectOCPButton(OCPButtonEnum button, short* alarmCode) {
  return onPrinter("SelectOCPButton", alarmCode, [&](Call& call) {
    call.requireNoForeignReservation();
    sendToPanel(call, call.xmlConfig.BuildButtonSelect(static_cast<OCPButton>(button)));
  });
}

HRESULT CDevice::ResumeFromStandby(short* alarmCode) {
  return onPrinter("ResumeFromStandby", alarmCode, [](Call& call) {
    call.requireNoForeignReservation();
    call.printer().jobCntrl(JobAction::ResumeFromStandby, call.response, call.error);
  });
}

HRESULT CDevice::get_OCPLanguage(OCPLanguageEnum* pVal) {
  return getProperty("GetOCPLanguage", pVal, [](Call& call) {
    return valueOfKeyword(kLanguageWords, call.configuration().ocpLanguage);
  });
}

HRESULT CDevice::put_OCPLanguage(OCPLanguageEnum value) {
  return onPrinter("SetOCPLanguage", [&](Call& call) {
    call.refreshConfiguration();
    call.requireNoForeignReservation();
    call.xmlConfig.setOCPLanguage(static_cast<OCPLanguage>(value));
    call.sendConfiguration();
  });
}

HRESULT CDevice::get_LCDContrast(BYTE* pVal) {
  return getProperty("GetLCDContrast", pVal,
                     [](Call& call) { return call.configuration().lcdContrast.value; });
}

HRESULT CDevice::put_LCDContrast(BYTE value) {
  return onPrinter("SetLCDContrast", [&](Call& call) {
    call.refreshConfiguration();
    call.requireNoForeignReservation();
    Call::requireInRange("Invalid contrast value", value, call.configVars.lcdContrast);
    call.xmlConfig.setLCDContrast(value);
    call.sendConfiguration();
  });
}

}  // namespace tavrin
