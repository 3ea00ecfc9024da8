// Printer objects over scripted streams.
#pragma once

#include <gmock/gmock.h>

#include "link/printer/fake_services.h"
#include "link/printer/tvq_prn.h"
#include "link/scripted_stream.h"
#include "link/settings.h"
#include "link/wire.h"
#include "state/configuration_variables.h"
#include "state/job_variables.h"

namespace tavrin {

// As in a Job, the two printer objects share their state.
class ScriptedPrinters : public testing::Test {
 protected:
  // The path leads to the device id, from which the printer object learns the model and the serial
  // number.
  void plugIn(const std::string& path, const std::string& deviceId) {
    usbStream.devices.push_back({path});
    usbStream.deviceIds[path] = deviceId;
  }

  // Opens by the serial number in the device id, not by the path. Forgetting what opening did
  // makes the test's first packet number 0.
  void openUsb() {
    plugIn(R"(\\?\usb#one)", "MFG:Pelko Technologies;MDL:QLT Series 7;SN:ONE;");
    usb.open("ONE");
    usbStream.forget();
  }

  // The device id is stored under the bare address, since that is how the scripted SNMP query
  // looks it up. With HTTP port 80 set, a media status goes by HTTP unless a test switches that
  // off.
  void openEnet() {
    enetStream.deviceIds["10.0.0.5"] = "MFG:Pelko Technologies;MDL:QLT Series 9;SN:FIVE;";
    enetStream.setHost("10.0.0.5");
    enetStream.setPort(9200);
    enet.open("10.0.0.5_9200");
    enetStream.forget();
    linkSettings().httpPort = 80;
  }

  ConfigurationVariables configVars;
  JobVariables jobVars;
  FakeServices services;
  ScriptedStream usbStream{InterfaceType::Usb};
  ScriptedStream enetStream{InterfaceType::Ethernet};
  TVQPrn usb{usbStream, configVars, jobVars, services};
  TVQPrn enet{enetStream, configVars, jobVars, services};
  TQXResponse response;
  Error error;
};

}  // namespace tavrin
