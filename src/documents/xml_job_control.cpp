#include "documents/xml_job_control.h"

#include <fmt/core.h>

#include <utility>

#include "documents/keywords.h"
#include "documents/xml_writer.h"

namespace tavrin {
namespace {

constexpr std::string_view kStandardStartSentinels[] = {"%", ";", ";"};
constexpr std::string_view kStandardEndSentinel = "?";

std::string_view readWord(DataSource source) {
  constexpr DataSource kTracks =
      DataSource::Track1Data | DataSource::Track2Data | DataSource::Track3Data;
  if (hasAny(source, kTracks)) return "mag";
  return hasAny(source, DataSource::BarcodeData) ? "barcode" : "none";
}

std::string_view deleteWord(const JobSettingsElement& job) {
  if (job.deleteAfter) return "yes";
  return job.enableOCPReprint ? "no" : "no_reprint_suppress";
}

XmlFields cardAttributes(const JobSettingsElement& job) {
  return {{"source", static_cast<std::int32_t>(job.feederSource)},
          {"type", job.cardType},
          {"copies", job.copies},
          {"read", readWord(job.dataSource)},
          {"thickness", job.cardThickness},
          {"destination", keyword(kDestinationWords, job.destination)},
          {"delete", deleteWord(job)},
          {"quality", onlyIf(job.printOptimizationMode == PrintOptimizationMode::Quality, "high")}};
}

XmlFields imageAttributes(const SideSettingsElement& side) {
  return {{"orientation", side.orientation == Orientation::Portrait ? "portrait" : "landscape"},
          {"rotation", side.rotation == Rotation::Rotate180 ? 180 : 0},
          {"sharpness", keyword(kSharpnessWords, side.sharpness)},
          {"k_mode", unlessEmpty(side.kMode)}};
}

XmlValue preheatValue(const PrintElement& print) {
  const std::int16_t level = print.type == PrintType::Color ? print.colorPreheat : print.kPreheat;
  const bool hasLevel = print.type == PrintType::Color || print.type == PrintType::MonoK;
  return onlyIf(hasLevel && level != kPreheatNotSet, level);
}

// A monochrome panel is either filled or not.
XmlValue fillValue(const PrintElement& print) {
  if (print.fillColor == kNoFill) return {};
  const std::int32_t rgb = print.fillColor & 0xFFFFFF;
  if (print.type == PrintType::Color) return fmt::format("0x{:06x}", rgb);
  return onlyIf(rgb != 0, 1);
}

XmlFields printAttributes(const PrintElement& print) {
  using enum PrintType;
  const PrintType type = print.type;
  const bool canOverprint = type == MonoUV || type == GrayUV || type == MonoG || type == GrayG;
  const bool isBlack = type == MonoK || type == GrayDye;
  return {{"type", keyword(kPrintTypeWords, type)},
          {"preheat", preheatValue(print)},
          {"fill", fillValue(print)},
          {"placement", onlyIf(print.placement != 0, print.placement)},
          {"overprint", onlyIf(canOverprint && print.overprint, "yes")},
          {"obscure", onlyIf(isBlack && print.obscure, "yes")},
          {"conv_type", onlyIf(isBlack, unlessEmpty(print.convType))}};
}

void AddGraphicsElements(XmlElement& print, PrintType type,
                         const std::vector<GraphicsElement>& layers) {
  for (const GraphicsElement& layer : layers) {
    if (layer.panelType != type || layer.graphicType == GraphicType::NA) continue;
    // Negative offsets go out only beside a positive one.
    const bool isOffset = layer.x > 0 || layer.y > 0;
    print.add("graphic")
        .setText(layer.imageId)
        .addAttributes({{"type", keyword(kGraphicTypeWords, layer.graphicType)},
                        {"source", "job"},
                        {"opacity", layer.opacity},
                        {"x", onlyIf(isOffset, layer.x)},
                        {"y", onlyIf(isOffset, layer.y)}});
  }
}

void AddSmartCardElements(XmlElement& side, const std::vector<SmartCardElement>& chips) {
  for (const auto& [type, program] : chips) {
    if (type == SmartCardType::Contact) {
      side.add("smart").addAttributes({{"program_contact", program}});
    } else if (type != SmartCardType::None) {
      side.add("smart").addAttributes(
          {{"contactless", keyword(kSmartCardWords, type)}, {"program_contactless", program}});
    }
  }
}

std::string_view orStandard(std::string_view sentinel, std::string_view standard) {
  return sentinel.empty() ? standard : sentinel;
}

}  // namespace

XMLJobControl::XMLJobControl(UuidGenerator newUuid) : mNewUuid(std::move(newUuid)) {}

void XMLJobControl::setJobSettings(const JobSettingsElement& settings) { mJobSettings = settings; }

void XMLJobControl::setSideSettings(Side side, const SideSettingsElement& settings) {
  if (!elementsOf(side).settings) elementsOf(side).settings = settings;
}

void XMLJobControl::addPrintElement(Side side, PrintElement print) {
  print.type = listedValue(kPrintTypeWords, print.type);
  elementsOf(side).prints.push_back(std::move(print));
}

void XMLJobControl::addGraphicsElement(Side side, GraphicsElement graphics) {
  graphics.panelType = listedValue(kPrintTypeWords, graphics.panelType);
  elementsOf(side).graphics.push_back(graphics);
}

void XMLJobControl::setSmartCardType(Side side, SmartCardType type, bool program) {
  elementsOf(side).smartCards.push_back({listedValue(kSmartCardWords, type), program});
}

std::size_t XMLJobControl::getSmartCardCount(Side side) const {
  return elementsOf(side).smartCards.size();
}

std::optional<SmartCardElement> XMLJobControl::getSmartCardConfig(Side side,
                                                                  std::size_t position) const {
  if (position >= getSmartCardCount(side)) return std::nullopt;
  return elementsOf(side).smartCards[position];
}

void XMLJobControl::setSmartCardOnlySide(Side side) { elementsOf(side).smartCardOnly = true; }

bool XMLJobControl::isSmartCardOnlySide(Side side) const { return elementsOf(side).smartCardOnly; }

void XMLJobControl::setMagElement(MagElement mag) {
  for (std::size_t index = 0; index < mag.tracks.size(); ++index) {
    const MagTrackSettings& track = mag.tracks[index];
    TrackWords& words = mTrackWords[index];
    if (track.encodingType != MagEncodingType::NotSet) {
      words.type = keywordOr(kMagEncodingWords, track.encodingType, "");
    }
    words.sentinelFormat =
        keywordOr(kMagDataFormatWords, track.sentinelFormat, words.sentinelFormat);
  }
  if (mag.encodeSide != Side::Front) mag.encodeSide = Side::Back;
  mMag = std::move(mag);
}

std::string XMLJobControl::BuildJobControl() {
  std::string document;
  if (mJobSettings) {
    document = writeDocument("tqw_job", [this](XmlElement& root) {
      root.addAttributes({{"number", mNewUuid()}});
      XmlElement& card = root.add("card").addAttributes(cardAttributes(*mJobSettings));
      AddSideElements(card, Side::Front);
      AddSideElements(card, Side::Back);
    });
  }
  CleanUp();
  return document;
}

std::string XMLJobControl::BuildCalibrationTableJob(std::int32_t count) {
  return writeDocument("tqw_job", [count](XmlElement& root) {
    for (std::int32_t index = 0; index < count; ++index) {
      root.add("calibration_table").setText(index + 1);
    }
  });
}

void XMLJobControl::CleanUp() {
  mFront.smartCards.clear();
  mBack.smartCards.clear();
  discardJobElements();
}

void XMLJobControl::discardJobElements() {
  mJobSettings.reset();
  mMag.reset();
  for (SideElements* side : {&mFront, &mBack}) {
    *side = {.smartCards = std::move(side->smartCards)};
  }
}

void XMLJobControl::AddSideElements(XmlElement& card, Side side) const {
  const SideElements& elements = elementsOf(side);
  if (!elements.settings) return;

  const bool hasStripe = mMag && mMag->encodeSide == side;
  const bool jobHasChip = !mFront.smartCards.empty() || !mBack.smartCards.empty();
  const bool isEncodedOnly =
      (jobHasChip && elements.smartCardOnly) || (hasStripe && mMag->magOnlySide);

  XmlElement& element = card.add("side");
  element.addAttributes({{"name", side == Side::Front ? "front" : "back"}});
  if (!isEncodedOnly) element.addAttributes(imageAttributes(*elements.settings));
  for (const PrintElement& print : elements.prints) {
    XmlElement& panel = element.add("print").addAttributes(printAttributes(print));
    AddGraphicsElements(panel, print.type, elements.graphics);
  }
  AddSmartCardElements(element, elements.smartCards);
  if (hasStripe) AddMagDataElements(element);
}

void XMLJobControl::AddMagDataElements(XmlElement& side) const {
  XmlElement& magData = side.add("magdata");
  magData.addAttributes({{"format", keyword(kMagEncodingWords, mMag->format)},
                         {"coercivity", mMag->coercivity == MagCoercivity::LowCo ? "low" : "high"},
                         {"verify", mMag->verify}});
  for (std::size_t index = 0; index < mMag->trackData.size(); ++index) {
    if (!mMag->trackData[index].empty()) addTrack(magData, index);
  }
}

void XMLJobControl::addTrack(XmlElement& magData, std::size_t index) const {
  const std::string& data = mMag->trackData[index];
  XmlElement& element = magData.add("track").addAttributes({{"number", index + 1}});
  if (mMag->format == MagEncodingType::JIS) {
    element.setText(data);
    return;
  }

  const MagTrackSettings& track = mMag->tracks[index];
  const TrackWords& words = mTrackWords[index];
  element.setText(track.dataFormat == MagDataFormat::Hex ? "0x" + data : data);
  element.addAttributes(
      {{"type", onlyIf(mMag->format == MagEncodingType::Custom, unlessEmpty(words.type))},
       {"data_encoding", keyword(kMagDataFormatWords, track.dataFormat)},
       {"density", track.density},
       {"bits", track.bitsPerChar},
       {"parity", track.parity == MagDataCharParity::Odd ? "odd" : "even"},
       {"sentinel_format", unlessEmpty(words.sentinelFormat)},
       {"sentinel_start", orStandard(track.startSentinel, kStandardStartSentinels[index])},
       {"sentinel_end", orStandard(track.endSentinel, kStandardEndSentinel)}});
}

}  // namespace tavrin
