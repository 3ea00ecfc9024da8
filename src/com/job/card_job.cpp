#include "com/job/card_job.h"

#include <algorithm>
#include <stdexcept>

#include "com/com_class.h"
#include "core/text.h"
#include "link/settings.h"

namespace tavrin {
namespace {

using Layers = std::span<const GraphicsLayerData>;

[[noreturn]] void refuseLaminate(std::string_view advice) {
  Call::fail(ErrorId::InvalidMedia, Severity::Retry,
             "Installed laminate is not compatible with card destination.\n" + std::string(advice) +
                 " or correct the card destination.");
}

void verifyCardDestination(Call& call) {
  using enum DestinationType;
  const bool top = call.configVars.topLaminateMedia.type != 0;
  const bool bottom = call.configVars.bottomLaminateMedia.type != 0;
  DestinationType& destination = call.jobVars.destination;

  requireArgument(call.capVars.hasLaminator || destination <= Feeder,
                  "Invalid card destination, laminator is not installed.");
  switch (destination) {
    case LaminatorTop:
      if (!top) refuseLaminate("Install top laminate");
      if (bottom) refuseLaminate("Remove bottom laminate");
      break;
    case LaminatorBottom:
      if (!bottom) refuseLaminate("Install bottom laminate");
      if (top) refuseLaminate("Remove top laminate");
      break;
    case LaminatorBoth:
      if (!top || !bottom || !call.capVars.twoSidedLaminator) {
        refuseLaminate("Install top and bottom laminate");
      }
      break;
    case Eject:
    case LaminatorNone:
      if (top || bottom) refuseLaminate("Remove laminate");
      if (call.capVars.hasLaminator && !call.jobVars.IsDestinationSet())
        destination = LaminatorNone;
      break;
    default: break;
  }
}

bool hasLayerOn(Layers layers, Side side) {
  return std::ranges::count(layers, side, &GraphicsLayerData::side) > 0;
}

void addSideSettings(Call& call, Side side) {
  const SideSettings& settings = call.jobVars.side(side);
  call.xmlJobControl.setSideSettings(
      side, {settings.orientation, settings.rotation, settings.sharpness, settings.kPanelMode});
}

// A panel takes its settings from the first of its layers.
PrintElement describePanel(const JobVariables& jobVars, const GraphicsLayerData& layer) {
  PrintElement print{.type = layer.printType,
                     .fillColor = layer.fillColor,
                     .placement = layer.panelParams,
                     .overprint = layer.overprint,
                     .colorPreheat = jobVars.colorPreheatLevel};
  if (layer.printType == PrintType::MonoK || layer.printType == PrintType::GrayDye) {
    const SideSettings& settings = jobVars.side(layer.side);
    print.obscure = settings.kPanelOverwrite;
    print.convType = settings.monoConvType;
    print.kPreheat = settings.kPreheatLevel;
  }
  return print;
}

void addJobData(Call& call, Layers layers, Side side, PrintType type) {
  bool isFirst = true;
  for (const GraphicsLayerData& layer : layers) {
    if (layer.side != side || layer.printType != type) continue;
    if (std::exchange(isFirst, false)) {
      call.xmlJobControl.addPrintElement(side, describePanel(call.jobVars, layer));
    }
    call.xmlJobControl.addGraphicsElement(
        side, {type, layer.graphicType, static_cast<std::int32_t>(layer.ref), layer.imgOpacity,
               layer.xOffset, layer.yOffset});
  }
}

void addPrintedSide(Call& call, Layers layers, Side side) {
  addSideSettings(call, side);
  for (int type = 0; type <= static_cast<int>(PrintType::GrayG); ++type) {
    addJobData(call, layers, side, static_cast<PrintType>(type));
  }
}

void addSideIfItHasAChip(Call& call, Side side) {
  const auto chip = call.xmlJobControl.getSmartCardConfig(side, 0);
  if (!chip || chip->type == SmartCardType::None) return;
  call.xmlJobControl.setSmartCardOnlySide(side);
  addSideSettings(call, side);
}

std::optional<MagCoercivity> getCoercivityFromCardType(Call& call) {
  // Printers of this family have no card types.
  if (call.configVars.isBorvan) return std::nullopt;
  const AvailableCard* card = call.jobVars.findCard(call.jobVars.cardType);
  if (card == nullptr || card->description.empty()) return std::nullopt;
  Error ignored;  // a card type that says nothing of a stripe leaves the choice to the caller
  return XMLParser::parseCardCoercivity(card->cardXml, ignored);
}

void addStripe(Call& call, Layers layers, TrackData tracks) {
  JobVariables& job = call.jobVars;
  if (call.configVars.isBorvan) {
    job.magEncodeSide = call.capVars.magStripe == "back" ? Side::Back : Side::Front;
  }
  const Side encodeSide = job.magEncodeSide == Side::Front ? Side::Front : Side::Back;
  // A magnetic job has a back side, whichever side is encoded. A printed side keeps its settings.
  addSideSettings(call, Side::Back);
  addSideSettings(call, encodeSide);

  // The card type knows its stripe better than the caller does.
  job.magCoercivity = getCoercivityFromCardType(call).value_or(job.magCoercivity);
  MagElement mag{.encodeSide = encodeSide,
                 .format = job.magEncodingType,
                 .coercivity = job.magCoercivity,
                 .verify = job.magVerification,
                 .magOnlySide = !hasLayerOn(layers, encodeSide),
                 .tracks = job.magTracks,
                 .trackData = std::move(tracks)};
  call.xmlJobControl.setMagElement(std::move(mag));
}

std::string buildJobControl(Call& call, SendLayers layers) {
  call.helpers.getResponseHeader(call.response, call.error);
  call.check();
  if (call.response.asksForClock()) call.helpers.setCurrentTime(call.error);
  call.check();
  std::string document = call.helpers.encryptJobData(layers, call.error);
  call.check();
  if (document.empty()) throw std::runtime_error("no job document");
  return document;
}

}  // namespace

std::int32_t defaultCopies(const JobVariables& jobVars, std::int32_t copies) {
  return copies >= 1 ? copies : std::max(jobVars.defaultCopies, 1);
}

void chooseCardDestination(Call& call) {
  call.helpers.setDefaultCardDestination();
  call.requireOpen();  // that can wait for the media, and the caller can change printers meanwhile
  verifyCardDestination(call);
}

void describeCard(Call& call, std::int32_t copies, DataSource dataSource) {
  const JobVariables& job = call.jobVars;
  call.helpers.setCardType(job.cardType, call.error);
  call.check();
  call.xmlJobControl.setJobSettings({.feederSource = job.feederSource,
                                     .cardType = job.cardType,
                                     .copies = copies,
                                     .dataSource = dataSource,
                                     .cardThickness = job.cardThickness,
                                     .deleteAfter = job.deleteAfter,
                                     .destination = job.destination,
                                     .enableOCPReprint = job.enableOCPReprint,
                                     .printOptimizationMode = job.printOptimizationMode});
}

void populateJobData(Call& call, std::int32_t copies, SendLayers sendLayers,
                     std::optional<TrackData> tracks) {
  copies = defaultCopies(call.jobVars, copies);
  call.refreshIdentity();
  call.refreshConfiguration();
  call.refreshCapabilities();
  if (linkSettings().spm == 0) chooseCardDestination(call);
  if (contains(call.configVars.printerOemCountry, "XI")) call.jobVars.deleteAfter = true;
  describeCard(call, copies, call.jobVars.dataSource);

  Layers layers;
  if (sendLayers == SendLayers::Yes) {
    layers = call.printer().graphicsLayers();
    // A caller that re-entered during one of the reads above may have cleared them.
    if (layers.empty()) Call::fail(ErrorId::EmptyData, Severity::Retry);
  }
  const bool front = hasLayerOn(layers, Side::Front);
  const bool back = hasLayerOn(layers, Side::Back);
  if (front && back && !call.capVars.dualSidedPrint) Call::fail(ErrorId::NoDualSidedPrinting);

  front ? addPrintedSide(call, layers, Side::Front) : addSideIfItHasAChip(call, Side::Front);
  if (back) addPrintedSide(call, layers, Side::Back);
  if (tracks) {
    addStripe(call, layers, std::move(*tracks));
  } else if (!back) {
    addSideIfItHasAChip(call, Side::Back);
  }
}

void sendCardJob(Call& call, SendLayers layers, LONG& actionId) {
  const std::string document = buildJobControl(call, layers);
  actionId = static_cast<LONG>(
      call.printer().sendJob(JobType::Card, asBytes(document), layers, call.response, call.error));
  call.check();
}

}  // namespace tavrin
