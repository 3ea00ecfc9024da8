// The printer's settings: one XML tree, in which a number's limits are its "min" and "max".
#pragma once

#include <pugixml.hpp>

#include <string>

#include "simulator/topics/identity.h"

namespace simulator {

// Paths start below the root, as in "usb_timeout/read".
struct Configuration {
  explicit Configuration(Family family);

  // Empty for a setting that the printer doesn't have.
  std::string value(const std::string& path) const;
  // These two heed no limits, and throw std::out_of_range for a setting that it doesn't have.
  void set(const std::string& path, const std::string& text);
  void remove(const std::string& path);

  pugi::xml_node find(const std::string& path) const;

  pugi::xml_document tree;
  int changes = 0;  // documents accepted
};

void reportConfiguration(Exchange& exchange);
// Takes all of a document or nothing: an unknown setting or a number off its limits is refused.
void changeConfiguration(Exchange& exchange);

}  // namespace simulator
