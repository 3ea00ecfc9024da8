// Links Windows printers to the devices behind them, through the print spooler's list and the
// registry. To callers, the name of a Windows printer is the device's "driver name".
//
// Nothing here fails for what it can't read; the answer is then empty.
#pragma once

#include <string>

#include "com/job/device_name.h"
#include "link/printer/tvq_prn.h"
#include "state/configuration_variables.h"

namespace tavrin {

// The first Windows printer that drives the device. It goes by the model of the Job's open printer
// and, over USB, by the vendor and product ids of the printer that the process opened last.
std::string findDriverName(const DeviceName& device, const PrinterIdData& model);

// Whether a Windows printer has exactly this name, and one of the card printers' drivers.
bool isQLTDriverName(const std::string& name);

// The name by which Open knows the device behind that Windows printer. The printer object must be
// closed; it lists the USB printers if it has come across none so far.
std::string getDevNameFromDrvName(const std::string& name, TVQPrn& usbPrinter);

}  // namespace tavrin
