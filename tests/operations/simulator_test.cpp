#include <gmock/gmock.h>

#include "link/settings.h"
#include "link/stream/enet_stream.h"
#include "operations/helpers.h"
#include "simulator/network_printer.h"

namespace tavrin {
namespace {

using testing::IsEmpty;
using testing::Not;

TEST(SimulatedPrinter, AnswersTheQueriesAndTakesTheSettings) {
  const simulator::NetworkPrinter simulated;
  JobVariables job;
  ConfigurationVariables config;
  CapabilitiesVariables capabilities;
  XMLJobControl jobControl({});
  XMLConfig xmlConfig;
  Helpers helpers(job, config, capabilities, jobControl, xmlConfig);
  TVQWinENETStream stream;
  TVQPrn printer(stream, config, job, helpers);
  linkSettings().httpPort = 80;
  stream.setHost(simulated.address());
  printer.open("127.0.0.1_9100");
  helpers.setTVQPrn(printer);
  TQXResponse response;
  Error error;

  helpers.getDeviceInfo(response, error);
  EXPECT_TRUE(config.printerIdValid && config.isAstrel);
  EXPECT_EQ(helpers.validatePrintType(PrintType::Color, error), "ymcko");
  helpers.getCapabilities(response, error);
  EXPECT_TRUE(capabilities.capabilitiesValid && capabilities.dualSidedPrint);
  helpers.getCardTypes(response, error);
  EXPECT_THAT(job.availableCards, Not(IsEmpty()));
  EXPECT_THAT(helpers.getGeneralStatus(response, error).printer_state, Not(IsEmpty()));

  helpers.setEncoderOffsets(3, -2, response, error);
  EXPECT_EQ(error.getID(), 0) << error.getDescription();
  const EncoderOffsets offsets = helpers.getEncoderOffsets(response, error);
  EXPECT_EQ(offsets.mag, 3);
  EXPECT_EQ(offsets.smartCard, -2);
}

}  // namespace
}  // namespace tavrin
