// The replies that say what the printer is and holds: identity, capabilities, cards and media.
#include "documents/xml_job_control.h"
#include "state/xml_parser.h"
#include "target.h"

void tavrin::fuzz(std::string_view input) {
  using namespace XMLParser;
  ConfigurationVariables config;
  parse(parsePrinterId, input, config, EepromLock::Optional);
  parse(parsePrinterId, input, config, EepromLock::Required);
  parse(parseLaminatorInfo, input);

  CapabilitiesVariables capabilities;
  XMLJobControl jobControl([] { return std::string(); });
  parse(parseCapabilities, input, capabilities, jobControl);
  require(capabilities.intData.size() <= CapabilitiesVariables::kMaxInterfaces);

  JobVariables job;
  parse(parseCardTypes, input, job);
  require(job.availableCards.size() <= JobVariables::kMaxCardTypes);
  for (const AvailableCard& card : job.availableCards) {
    // What was written of a card must be XML again.
    Error error;
    parseCardCoercivity(card.cardXml, error);
    require(error.isOk() || error.getID() == ErrorId::XmlPathNotFound);
  }
  for (const int number : {0, 1, 2}) {
    parse(buildCustomCardConfiguration, input, static_cast<std::uint8_t>(number));
  }

  for (const bool isDunmir : {false, true}) {
    config.isDunmir = isDunmir;
    parse(parseRibbonData, input, config);
  }
  parse(parseFilmData, input, config);
  parse(parseLaminateData, input, config);
}
