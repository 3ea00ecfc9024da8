#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <span>

#include "core/text.h"
#include "operations/failures.h"
#include "operations/helpers.h"

namespace tavrin {
namespace {

using Words = std::span<const std::string_view>;

constexpr std::string_view kColor[] = {"ymc"};
constexpr std::string_view kUv[] = {"uv"};
constexpr std::string_view kMono[] = {"ymck",  "ymcuvk", "ymcgk",      "mono", "kro",
                                      "black", "white",  "red",        "blue", "silver",
                                      "gold",  "wrkr",   "scratch-off"};
constexpr std::string_view kOverlay[] = {"ymcko", "kro", "kdo", "overlay"};
constexpr std::string_view kInhibit[] = {"i"};
constexpr std::string_view kHelper[] = {"ymckh", "ymcuvkh", "ucymck"};
constexpr std::string_view kWhiteResin[] = {"wrkr"};
constexpr std::string_view kGray[] = {"ymcg"};

struct PrintTypeRow {
  PrintType type;
  std::string_view name;
  Words ribbons;  // the ribbon's name must contain one of these, if there are any
};

constexpr PrintTypeRow kPrintTypes[] = {
    {PrintType::Color, "Color", kColor},
    {PrintType::MonoUV, "MonoUV", kUv},
    {PrintType::MonoK, "MonoK", kMono},
    {PrintType::Overlay, "Overlay", kOverlay},
    {PrintType::GrayUV, "GrayUV", kUv},
    {PrintType::GrayDye, "GrayDye", {}},
    {PrintType::MonoKNoPanels, "Monok_NoPanels", kMono},
    {PrintType::Inhibit, "Inhibit", kInhibit},
    {PrintType::Helper, "Helper", kHelper},
    {PrintType::WhiteResin, "MonoX", kWhiteResin},
    {PrintType::MonoG, "MonoG", kGray},
    {PrintType::GrayG, "GrayG", kGray},
};

PrintTypeRow rowOf(PrintType type) {
  const auto* row = std::ranges::find(kPrintTypes, type, &PrintTypeRow::type);
  return row != std::end(kPrintTypes) ? *row : PrintTypeRow{type, "Unknown", {}};
}

bool canPrint(std::string_view ribbon, PrintType type, const ConfigurationVariables& config) {
  if (type == PrintType::Color && config.isPrintFarm && contains(ribbon, "kdo")) return true;
  const Words words = rowOf(type).ribbons;
  return words.empty() ||
         std::ranges::any_of(words, [&](std::string_view word) { return contains(ribbon, word); });
}

void selectCard(const AvailableCard* card, JobVariables& job, Error& error) {
  if (card != nullptr) {
    job.cardType = card->type;
  } else {
    error.set(kHelpersComponent, ErrorId::InvalidArgument, Severity::Retry,
              "Invalid/Unknown card type.");
  }
}

}  // namespace

std::string_view Helpers::printTypeToString(PrintType type) { return rowOf(type).name; }

std::string Helpers::validatePrintType(PrintType type, Error& error) {
  if (mConfigVars.ribbon.description.empty()) {
    getMediaStatus(mResponse, error);
    if (error.isError()) return {};
  }
  std::string ribbon = toLower(mConfigVars.ribbon.description);
  if (!canPrint(ribbon, type, mConfigVars)) {
    error.set(kHelpersComponent, ErrorId::InvalidMedia, Severity::Fatal,
              fmt::format("Selected printType '{}' is not valid with installed '{}' ribbon.\n",
                          printTypeToString(type), mConfigVars.ribbon.description));
  }
  return ribbon;
}

void Helpers::validateMagEncoderType(MagEncodingType type, Error& error) {
  const auto encoderWrites = [&](std::string_view standard, std::string_view typeName) {
    if (contains(mCapVars.magEncoder, standard)) return true;
    error.set(kHelpersComponent, ErrorId::InvalidArgument, Severity::Fatal,
              fmt::format("Invalid magnetic encoding type: {}.", typeName));
    return false;
  };

  if (type == MagEncodingType::ISO) {
    encoderWrites("iso", "ISO");
  } else if (type == MagEncodingType::AAMVA && encoderWrites("iso", "AAMVA")) {
    auto& track3 = mJobVars.magTracks[2];
    track3.bitsPerChar = 7;
    track3.startSentinel = "%";
  } else if (type == MagEncodingType::JIS && encoderWrites("jis", "JIS")) {
    auto& track1 = mJobVars.magTracks[0];
    track1.parity = MagDataCharParity::Even;
    track1.density = 210;
    track1.bitsPerChar = 8;
    track1.sentinelFormat = MagDataFormat::Hex;
    track1.startSentinel = track1.endSentinel = "0xFF";
  }
}

void Helpers::setCardType(std::int32_t type, Error& error, CloseComm closeComm) {
  if (mConfigVars.isBorvan) return;  // these printers take no card type
  if (mJobVars.availableCards.empty()) {
    getCardTypes(mResponse, error, closeComm);
    if (error.isError()) return;
  }
  selectCard(mJobVars.findCard(type), mJobVars, error);
}

void Helpers::setCardType(std::string_view name, Error& error) {
  if (!mConfigVars.isBorvan) selectCard(mJobVars.findCard(name), mJobVars, error);
}

void Helpers::requireCapabilities(CloseComm closeComm) {
  if (mCapVars.capabilitiesValid) return;
  Error error;
  getCapabilities(mResponse, error, closeComm);
  throwIfSet(error);
}

bool Helpers::isOverlayCompatibleWithLamination() {
  requireCapabilities(CloseComm::No);
  return !mCapVars.hasLaminator || mConfigVars.topLaminateMedia.type == 0 ||
         mConfigVars.bottomLaminateMedia.type == 0;
}

void Helpers::setDefaultCardDestination(CloseComm closeComm) {
  requireCapabilities(closeComm);
  if (mCapVars.hasLaminator && !mConfigVars.laminateDataValid) {
    Error error;
    getMediaStatus(mResponse, error);
    throwIfSet(error);
  }
  if (!mCapVars.hasLaminator || mJobVars.IsDestinationSet()) return;

  using enum DestinationType;
  const bool bottom = mConfigVars.bottomLaminateMedia.type != 0;
  if (mConfigVars.topLaminateMedia.type != 0) {
    mJobVars.destination = bottom ? LaminatorBoth : LaminatorTop;
  } else {
    mJobVars.destination = bottom ? LaminatorBottom : LaminatorNone;
  }
}

}  // namespace tavrin
