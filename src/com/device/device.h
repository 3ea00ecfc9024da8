// The Device object: the open printer's identity, settings, status and maintenance.
#pragma once

#include "com/printer_object.h"

namespace tavrin {

class CDevice final : public PrinterObject<IDevice> {
 public:
  CDevice() : PrinterObject(CLSID_Device) {}
};

}  // namespace tavrin
