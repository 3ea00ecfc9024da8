// The replies that say how the printer is doing: status, sensors, radio and counters.
#include "state/xml_parser.h"
#include "target.h"

void tavrin::fuzz(std::string_view input) {
  using namespace XMLParser;
  parse(parseGeneralStatus, input);
  for (const auto parser :
       {parseSensorStates, parseSensorValues, parseWirelessStatus, parseWirelessRadioStatus,
        parseLaminatorSensorStates, parseLaminatorSensorValues, parseLaminatorUpTimes}) {
    parse(parser, input);
  }
  hasAccessPoints(input);
  parse(parseFreeMemory, input, MemoryType::Flash);
  parse(parseFreeMemory, input, MemoryType::RAM);
  parse(parseTotalCardCount, input);
  parse(parseCardsSinceCleaning, input);
  parse(parseRejectedCards, input);
  parse(parseLaminatorCardCount, input);
}
