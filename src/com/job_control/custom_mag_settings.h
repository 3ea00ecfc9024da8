// The CustomMagSettings object: the layout of each magnetic track of the next job.
#pragma once

#include "com/printer_object.h"

namespace tavrin {

class CCustomMagSettings final : public PrinterObject<ICustomMagSettings> {
 public:
  CCustomMagSettings() : PrinterObject(CLSID_CustomMagSettings) {}
};

}  // namespace tavrin
