/*
 * Keeps the two colour calibration documents and replies with one or both, installed or default,
 * as the sub-command's bits say.
 */
#include "simulator/topics/color_tables.h"

#include "simulator/dispatch.h"
#include "simulator/xml.h"

namespace simulator {
namespace {

// A sub-command is one of the first three, alone or with the last.
enum Choice : std::uint8_t { kFirst = 1, kSecond = 2, kBoth = 3, kDefaults = 0x80 };

}  // namespace

void ColorTables::install(const std::string& document) {
  pugi::xml_document table;
  parseXml(document, table);
  // Only type 2 goes to the second slot; a missing or other type goes to the first.
  installed.at(table.document_element().attribute("type").as_int() == kSecond ? 1 : 0) = document;
}

void reportColorTables(Exchange& exchange) {
  const std::uint8_t choice = exchange.request.subCommand;
  const ColorTables& tables = exchange.state.colorTables;
  const auto& [first, second] = (choice & kDefaults) != 0 ? tables.defaults : tables.installed;
  // 0x83 asks for both defaults: the top bit has chosen the set above, and the remaining 3 is
  // matched here. 0x80 alone leaves 0 and is refused.
  switch (choice & ~kDefaults) {
    case kFirst: exchange.reply.data = first; break;
    case kSecond: exchange.reply.data = second; break;
    case kBoth: exchange.reply.data = "<cal_luts>" + first + second + "</cal_luts>"; break;
    default: throw Refusal{Refusal::InvalidSubCommand};
  }
}

}  // namespace simulator
