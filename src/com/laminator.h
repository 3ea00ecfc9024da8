// The Laminator object: the laminator that is attached to the open printer.
#pragma once

#include "com/printer_object.h"

namespace tavrin {

class CLaminator final : public PrinterObject<ILaminator> {
 public:
  CLaminator() : PrinterObject(CLSID_Laminator) {}
};

}  // namespace tavrin
