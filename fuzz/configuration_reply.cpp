// Every reader of the printer's configuration document.
#include "state/xml_parser.h"
#include "target.h"

void tavrin::fuzz(std::string_view input) {
  using namespace XMLParser;
  // The same object goes through both rounds and on to the two parsers after them, so whatever one
  // leaves in it is the next one's starting point.
  ConfigurationVariables config;
  for (const bool isDunmir : {false, true}) {
    config.isDunmir = isDunmir;
    const UsbTimeouts timeouts = parse(parseConfiguration, input, config);
    // A negative wait would become an endless one.
    for (const auto& timeout : {timeouts.read, timeouts.write}) {
      // A timeout that the document doesn't give passes, and so does zero.
      require(!timeout || timeout->count() >= 0);
    }
  }
  parse(parseMfgConfiguration, input, config);
  parse(parseWirelessConfig, input, config);
  parse(parseEncoderOffsets, input);
  parse(parseMifareEncoderOffset, input);
  parse(parseClock, input);
  parse(parsePowerAdjustments, input, PowerSet::User);
  parse(parsePowerAdjustments, input, PowerSet::Manufacturing);
  parse(parseTransferTempOffsets, input);
  parse(parseHeadResistance, input);
  parse(parseNetworkParams, input);
}
