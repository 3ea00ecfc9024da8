// Gets the USB driver running on this machine.
#pragma once

#include "usb/win32.h"

namespace tavrin::simulator {

// A new handle on the driver's control device. Installs and starts the driver if need be, from
// TavrinUsb.sys beside the running program. Throws outside Wine.
OwnedHandle openUsbDriver();

}  // namespace tavrin::simulator
