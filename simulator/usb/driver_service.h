// Gets the USB driver running on this machine.
#pragma once

#include "simulator/usb/win32.h"

namespace simulator {

// A new handle on the driver's control device. Installs and starts the driver if need be, from
// TavrinUsb.sys beside the running program. Throws outside Wine.
OwnedHandle openUsbDriver();

}  // namespace simulator
