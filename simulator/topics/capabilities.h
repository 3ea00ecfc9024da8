// What the printer is fitted with, and the card types that it knows.
#pragma once

#include <string>
#include <vector>

#include "simulator/topics/identity.h"

namespace simulator {

enum class LaminatorType { None, SingleSided, DualSided };

struct CardType {
  int number = 0;
  std::string description;
  std::string coercivity;  // "high", "low", or empty for a card without a stripe
};

struct Capabilities {
  bool dualSided = true;
  std::string magEncoder = "iso";  // "none", or the formats: "iso", "jis", "iso,jis"
  std::string magStripe = "back";
  bool contactEncoder = false;
  std::string contactlessEncoder;  // such as "mifare"; empty for none
  bool barcodeReader = false;
  bool wireless = false;
  LaminatorType laminator = LaminatorType::None;
  std::vector<CardType> cardTypes;
};

Capabilities capabilitiesOf(Family family);

void reportCapabilities(Exchange& exchange);
void reportCardTypes(Exchange& exchange);

}  // namespace simulator
