// Stands in for the device operations above the printer object.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "link/printer/printer_services.h"

namespace tavrin {

// A test assigns the functions that it needs; calling an unset one throws std::bad_function_call.
// The marker files are kept in memory, where tests can read or preset them.
struct FakeServices final : PrinterServices {
  std::function<HostAuthentication()> authenticate;
  std::function<void(TVQPrn&, TQXResponse&, Error&)> readIdentity;
  std::map<std::string, std::string> markerFiles;

  HostAuthentication authenticateHost(TVQPrn& /*printer*/) override { return authenticate(); }

  void readPrinterIdentity(TVQPrn& printer, TQXResponse& response, Error& error) override {
    readIdentity(printer, response, error);
  }

  bool writeDeviceFile(std::string_view device, std::string_view value) override {
    // An empty value deletes the entry, and the result tells whether there was one.
    if (value.empty()) return markerFiles.erase(std::string(device)) != 0;
    markerFiles[std::string(device)] = value;
    return true;
  }
};

}  // namespace tavrin
