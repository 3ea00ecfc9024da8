/*
 * Keeps the printer's settings as an XML tree, reports them and merges a host's changes into them.
 * changeConfiguration runs merge on a copy, which walks the host's document and pairs its elements
 * with settings through counterpart. A refusal is thrown and leaves the tree as it was; success
 * replaces it whole. Code that names a setting by its path uses find, value, set and remove.
 */
#include "simulator/topics/configuration.h"

#include <charconv>
#include <stdexcept>

#include "simulator/dispatch.h"
#include "simulator/topics/factory_settings.h"
#include "simulator/xml.h"

namespace simulator {
namespace {

bool isNamed(pugi::xml_node element, std::string_view name) { return element.name() == name; }

bool isGroup(pugi::xml_node element) { return element.first_child().type() == pugi::node_element; }

pugi::xml_node findExisting(const Configuration& configuration, const std::string& path) {
  const pugi::xml_node setting = configuration.find(path);
  if (!setting) throw std::out_of_range("The printer has no setting " + path);
  return setting;
}

std::string_view cardNumber(pugi::xml_node card) {
  return card.child("information").child_value("type");
}

// The setting that a host's element is about. A few are set under another name than they report.
pugi::xml_node counterpart(pugi::xml_node group, pugi::xml_node change) {
  // Cards share one element name, so they are matched by type number, whether the change has them
  // inside "cards" or beside it.
  if (isNamed(change, "card")) {
    const pugi::xml_node cards = isNamed(group, "cards") ? group : group.child("cards");
    return cards.find_child(
        [&](pugi::xml_node card) { return cardNumber(card) == cardNumber(change); });
  }
  // The same name wins; the aliases below are tried only when it is missing.
  if (const pugi::xml_node same = group.child(change.name())) return same;
  if (isNamed(change, "active_lut")) return group.child("cal_luts").child("active_lut");
  if (isNamed(change, "x_direction_card_path")) return group.child("alcohol_card_cleaning");
  return {};
}

bool isWithinLimits(pugi::xml_node setting, std::string_view text) {
  if (!setting.attribute("min")) return true;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number: 12 passes if it is in range, while 12mm and empty text fail.
  return error == std::errc{} && end == text.data() + text.size() &&
         value >= setting.attribute("min").as_double() &&
         value <= setting.attribute("max").as_double();
}

void merge(pugi::xml_node setting, pugi::xml_node change) {
  // counterpart gives an empty node for something the printer does not have, and that refuses the
  // entire change.
  require(!setting.empty(), Refusal::InvalidPayloadContent);
  if (!isGroup(setting)) {
    require(!isGroup(change) && isWithinLimits(setting, change.text().get()),
            Refusal::InvalidPayloadContent);
    setting.text() = change.text().get();
    return;
  }
  // Only elements that the host names are touched, so a partial document keeps the other settings.
  for (const pugi::xml_node child : change.children()) {
    if (child.type() == pugi::node_element) merge(counterpart(setting, child), child);
  }
}

}  // namespace

Configuration::Configuration(Family family) { loadFactorySettings(family, *this); }

// The path starts below the root. A missing setting gives an empty node, and so value gives empty
// text, while set and remove throw.
pugi::xml_node Configuration::find(const std::string& path) const {
  return tree.document_element().first_element_by_path(path.c_str());
}

std::string Configuration::value(const std::string& path) const { return find(path).text().get(); }

void Configuration::set(const std::string& path, const std::string& text) {
  findExisting(*this, path).text() = text.c_str();
}

void Configuration::remove(const std::string& path) {
  const pugi::xml_node setting = findExisting(*this, path);
  setting.parent().remove_child(setting);
}

void reportConfiguration(Exchange& exchange) {
  const State& state = exchange.state;
  pugi::xml_document report;
  // A copy, so that the removals below do not reach the stored settings.
  report.reset(state.configuration.tree);
  pugi::xml_node root = report.document_element();
  root.prepend_child("physical_address").text() = state.identity.macAddress.c_str();
  root.child("wireless").remove_child("key");  // a secret is never read back
  if (!state.capabilities.wireless) root.remove_child("wireless");
  if (state.capabilities.laminator == LaminatorType::None) root.remove_child("lamination");
  exchange.reply.data = toText(report);
}

void changeConfiguration(Exchange& exchange) {
  Configuration& configuration = exchange.state.configuration;
  pugi::xml_node change = exchange.document;
  require(isNamed(change, "configuration"), Refusal::InvalidPayloadContent);
  change.remove_child("physical_address");  // comes back with a report that a host has edited

  pugi::xml_document changed;
  changed.reset(configuration.tree);
  // If this throws, only the copy has been altered, and neither the change count nor the clock
  // flag moves.
  merge(changed.document_element(), change);
  configuration.tree = std::move(changed);
  ++configuration.changes;
  if (change.child("clock")) exchange.state.status.wantsClockSet = false;
}

}  // namespace simulator
