// An IEEE 1284 device id.
#include "link/device_id.h"

#include "core/text.h"
#include "target.h"

void tavrin::fuzz(std::string_view input) {
  const DeviceIdentity identity = parseDeviceId(input);
  for (const std::string& value : {identity.manufacturer, identity.model, identity.serialNumber}) {
    // A value must be a piece of the input, and the semicolon that ends a field is no part of it.
    require(contains(input, value) && !contains(value, ";"));
  }
}
