// What the printer object needs of the device operations above it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/error.h"
#include "link/protocol/tqx_response.h"

namespace tavrin {

class TVQPrn;

struct HostAuthentication {
  std::uint32_t nonce = 0;
  std::array<std::uint8_t, 20> signature{};
};

class PrinterServices {
 public:
  // Asks the printer for a nonce and signs it with the printer object's key. Throws Error.
  virtual HostAuthentication authenticateHost(TVQPrn& printer) = 0;

  // Reads the printer-id document into the cached identity, over a link that is open although the
  // printer object isn't yet.
  virtual void readPrinterIdentity(TVQPrn& printer, TQXResponse& response, Error& error) = 0;

  // Writes the file that marks a device as in use, or deletes it if the value is empty. Returns
  // false for a failure or an empty device, and never throws.
  virtual bool writeDeviceFile(std::string_view device, std::string_view value) = 0;

 protected:
  ~PrinterServices() = default;
};

}  // namespace tavrin
