#include "state/configuration_variables.h"

namespace tavrin {

void ConfigurationVariables::ResetConfigVars() { static_cast<ConfigurationData&>(*this) = {}; }

void ConfigurationVariables::ClearPrinterIdData() { static_cast<PrinterIdData&>(*this) = {}; }

void ConfigurationVariables::forgetPrinter() {
  ResetConfigVars();
  ClearRibbonData();
  ClearFilmData();
  ClearLaminateData();
  ribbonDataValid = filmDataValid = laminateDataValid = false;
  transferType = TransferType::SingleSided;
  ethernetSnmpEnabled = false;
  usbReadTimeout = usbWriteTimeout = 0;
  ocpLanguage.clear();
}

}  // namespace tavrin
