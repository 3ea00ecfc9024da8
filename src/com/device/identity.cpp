// Which printer this is and what it is fitted with.
#include "com/device/device.h"

namespace tavrin {

HRESULT CDevice::GetDeviceInfo(BSTR* vendor, BSTR* model, BSTR* serialNumber, BSTR* mac,
                               BSTR* headSerialNumber, BSTR* oemCode, BSTR* fwVersion,
                               BSTR* mediaVersion, BSTR* heaterVersion, BSTR* tavrinVersion,
                               short* alarmCode) {
  return onPrinter("GetDeviceInfo", alarmCode, [&](Call& call) {
    requireNonNull(vendor, model, serialNumber, mac, headSerialNumber, oemCode, fwVersion,
                   mediaVersion, heaterVersion, tavrinVersion);
    call.helpers.getDeviceInfo(call.response, call.error);
    call.check();
    call.noteSecurityFlags();

    const PrinterIdData& printer = call.configVars;
    handOut(vendor, printer.vendor);
    handOut(model, printer.model);
    handOut(serialNumber, printer.serNum);
    handOut(mac, printer.macAddress);
    handOut(headSerialNumber, printer.printheadSerialNumber);
    handOut(oemCode, printer.printerOemCountry);
    handOut(fwVersion, printer.firmwareVersion);
    handOut(mediaVersion, printer.mediaVersion);
    handOut(heaterVersion, printer.heaterVersion);
    handOut(tavrinVersion, printer.familyVersion);
  });
}

HRESULT CDevice::GetCapabilities(CapabilitiesReportTypeEnum reportType, BSTR* xmlCapabilities,
                                 short* alarmCode) {
  return onPrinter("GetCapabilities", alarmCode, [&](Call& call) {
    const auto type = static_cast<ReportType>(byteArgument(reportType, "reportType"));
    requireNamed(xmlCapabilities, "xmlCapabilities");
    const std::string reply =
        call.printer().getCapabilities(type, kDocumentBufferSize, call.response, call.error);
    call.requireReply(reply);
    handOut(xmlCapabilities, reply);
  });
}

HRESULT CDevice::get_PrinterType(BSTR* pVal) {
  return getProperty("GetPrinterType", pVal,
                     [](Call& call) { return call.capabilities().printSystem; });
}

HRESULT CDevice::get_PrintCapability(TransferTypeEnum* pVal) {
  return getProperty("GetPrintCapability", pVal, [](Call& call) {
    return call.capabilities().dualSidedPrint ? DualSided : SingleSided;
  });
}

HRESULT CDevice::get_ImageTransferType(TransferTypeEnum* pVal) {
  return getProperty("GetImageTransferType", pVal,
                     [](Call& call) { return call.configuration().transferType; });
}

HRESULT CDevice::get_HasLaminator(VARIANT_BOOL* pVal) {
  return getProperty("HasLaminator", pVal,
                     [](Call& call) { return call.capabilities().hasLaminator; });
}

HRESULT CDevice::get_HasBarcode(VARIANT_BOOL* pVal) {
  return getProperty("HasBarcode", pVal, [](Call& call) { return call.capabilities().hasBarcode; });
}

}  // namespace tavrin
