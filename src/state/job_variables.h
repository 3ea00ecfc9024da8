// The caller's settings for the next job, the printer's card types and the last job status read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/secret.h"
#include "documents/enums.h"
#include "documents/job_elements.h"

namespace tavrin {

struct SideSettings {
  Orientation orientation = Orientation::Landscape;
  Rotation rotation = Rotation::Rotate0;
  SharpnessLevel sharpness = SharpnessLevel::Normal;
  bool kPanelOverwrite = false;
  std::string kPanelMode;    // empty, "text", "barcode", "mixed" or "picture"
  std::string monoConvType;  // empty, "diffusion", "halftone", "barcode" or "text"
  std::int16_t kPreheatLevel = kPreheatNotSet;
};

// What Reset puts back, so that every job starts from the defaults.
struct JobSettings {
  // Any side but Front is the back.
  SideSettings& side(Side which) { return which == Side::Front ? front : back; }
  const SideSettings& side(Side which) const { return which == Side::Front ? front : back; }

  std::int32_t cardType = 2;  // the type of one of the available cards
  std::int32_t cardThickness = 30;
  FeederSource feederSource = FeederSource::CardFeeder;
  DestinationType destination = DestinationType::Eject;
  bool destinationSet = false;     // the caller chose it
  std::int32_t defaultCopies = 0;  // for a job that asks for fewer than one
  DataSource dataSource = DataSource::NoData;
  PrintOptimizationMode printOptimizationMode = PrintOptimizationMode::Speed;
  bool readResponse = true;
  bool deleteAfter = false;
  bool enableOCPReprint = false;

  SideSettings front;
  SideSettings back;
  std::int16_t colorPreheatLevel = kPreheatNotSet;

  MagCoercivity magCoercivity = MagCoercivity::HighCo;
  MagEncodingType magEncodingType = MagEncodingType::ISO;
  Side magEncodeSide = Side::Back;
  bool magVerification = true;
  std::array<MagTrackSettings, 3> magTracks = {{
      {.density = 210, .bitsPerChar = 7, .startSentinel = "%", .endSentinel = "?"},
      {.density = 75, .bitsPerChar = 5, .startSentinel = ";", .endSentinel = "?"},
      {.density = 210, .bitsPerChar = 5, .startSentinel = ";", .endSentinel = "?"},
  }};

  EncryptionType encryptionType = EncryptionType::AES;
  bool encryptJobControl = true;
  bool encryptGraphics = true;
};

struct AvailableCard {
  std::int32_t type = 0;
  std::string description;  // its name; empty if the printer gives none
  std::string cardXml;
};

struct JobStatusRecord {
  std::int32_t actionId = 0;  // the job that is asked about
  std::string uuid;
  bool readyForNextJob = false;
  std::string printState;
  std::string positionInTransport;
  std::int32_t errorCode = 0;
  std::int32_t copiesDone = 0;
  std::int32_t copiesTotal = 0;
  std::string magState;
  std::string contactState;
  std::string contactlessState;
};

// Like the other caches it has no lock of its own: its users hold the device's mutexes.
struct JobVariables : JobSettings {
  static constexpr std::size_t kMaxCardTypes = 260;

  // Keeps each track's encoding type, which stays in force from job to job like the pass phrase.
  void Reset();

  bool IsDestinationSet() const { return destinationSet; }
  void SetDestinationSet(bool isSet) { destinationSet = isSet; }
  void ClearJobStatus() { jobStatus = {}; }

  // The names of the available cards, in the printer's order.
  std::vector<std::string> cardValues() const;

  // The first that matches, or null.
  const AvailableCard* findCard(std::string_view name) const;
  const AvailableCard* findCard(std::int32_t type) const;

  SecretString passPhrase;
  std::vector<AvailableCard> availableCards;  // empty until they are read
  JobStatusRecord jobStatus;
};

}  // namespace tavrin
