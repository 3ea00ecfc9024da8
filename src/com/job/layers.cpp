// The graphics layers of the next job.
#include <fmt/core.h>

#include <algorithm>
#include <optional>

#include "com/job/job.h"
#include "core/text.h"
#include "operations/ciphers.h"

namespace tavrin {
namespace {

// Where a BMP file has the low byte of its bits per pixel.
constexpr size_t kBitCountOffset = 28;

// The job document gives a layer of another side or panel no print, yet its image would be sent:
// the card would come out without it.
void requireSideAndPanelOfACard(const GraphicsLayerData& layer) {
  requireValid(layer.side == Side::Front || layer.side == Side::Back, "side");
  requireValid(layer.printType >= PrintType::Color && layer.printType <= PrintType::GrayG,
               "printType");
}

SAFEARRAY* requireByteArray(const VARIANT& graphicData) {
  requireValid(isVariantArrayOf(graphicData, VT_UI1), "graphicData");
  SAFEARRAY* array = VarUtils::getSafeArray(graphicData);
  requireValid(array != nullptr && array->cDims == 1, "graphicData");
  return array;
}

std::optional<int> requiredBitCount(PrintType type) {
  using enum PrintType;
  switch (type) {
    case Color: return 24;
    case GrayUV:
    case GrayDye:
    case GrayG: return 8;
    case MonoUV:
    case MonoK:
    case Overlay:
    case MonoKNoPanels:
    case Inhibit:
    case Helper:
    case WhiteResin:
    case MonoG: return 1;
  }
  return std::nullopt;
}

void validateImageBpp(std::span<const std::uint8_t> image, PrintType type) {
  requireValid(image.size() > kBitCountOffset, "graphicData");
  const std::optional<int> bits = requiredBitCount(type);
  if (bits && image[kBitCountOffset] != *bits) {
    throwInvalidArgument(
        fmt::format("Invalid image bit count, printType of {} must be {} bits per pixel.",
                    Helpers::printTypeToString(type), *bits));
  }
}

void requirePrintable(Call& call, const GraphicsLayerData& layer) {
  const std::string ribbon = call.helpers.validatePrintType(layer.printType, call.error);
  call.check();
  if (layer.printType == PrintType::Helper && layer.graphicType != GraphicType::NA) {
    requireArgument(contains(ribbon, "ucymck"),
                    "Helper panel must only be used in conjunction with GraphicTypeEnum(NA).");
  }
  if (layer.printType == PrintType::Overlay) {
    requireArgument(call.helpers.isOverlayCompatibleWithLamination(),
                    "Overlay panel is not compatible with lamination.");
  }
}

std::vector<std::uint8_t> copyImage(TVQPrn& printer, const VARIANT& graphicData,
                                    PrintType type) try {
  // Checked anew, as a caller's variable can have changed during the wait for the ribbon.
  const SafeArrayData<std::uint8_t> image(requireByteArray(graphicData));
  validateImageBpp(image.elements(), type);
  return copyForEncryption(image.elements(), printer.takeImageBuffer(image.elements().size()));
} catch (const std::bad_alloc&) {
  Call::fail(ErrorId::OutOfMemory);
}

void populateGraphicsDataStruct(Call& call, GraphicsLayerData layer, const VARIANT& graphicData) {
  requirePrintable(call, layer);
  std::vector<GraphicsLayerData>& layers = call.printer().graphicsLayers();
  if (layers.size() >= kMaxGraphicsLayers) {
    Call::fail(ErrorId::BufferOverflow, Severity::Retry,
               "Maximum number of graphics objects have been added.");
  }
  if (layer.graphicType == GraphicType::NA) {
    layer.fillColor = 1;
  } else {
    layer.imageData = copyImage(call.printer(), graphicData, layer.printType);
  }

  // Layers without an image take one off the later numbers, however many of them there are. The
  // numbers of the images that are sent still differ.
  const bool followsBlank =
      std::ranges::count(layers, GraphicType::NA, &GraphicsLayerData::graphicType) > 0;
  layer.ref = static_cast<std::uint32_t>(layers.size() + (followsBlank ? 0 : 1));
  layers.push_back(std::move(layer));
}

GraphicsLayerData describeLayer(SideEnum side, PrintTypeEnum printType, LONG xOffset, LONG yOffset,
                                LONG imgOpacity, LONG fillColor, GraphicTypeEnum graphicType) {
  return {.side = static_cast<Side>(side),
          .printType = static_cast<PrintType>(printType),
          .xOffset = xOffset,
          .yOffset = yOffset,
          .imgOpacity = imgOpacity,
          .fillColor = fillColor,
          .graphicType = static_cast<GraphicType>(graphicType)};
}

}  // namespace

HRESULT CJob::BuildGraphicsLayers(SideEnum side, PrintTypeEnum printType, LONG xOffset,
                                  LONG yOffset, LONG imgOpacity, LONG fillColor,
                                  GraphicTypeEnum graphicType, VARIANT graphicData) {
  return buildLayer(
      "BuildGraphicsLayers",
      describeLayer(side, printType, xOffset, yOffset, imgOpacity, fillColor, graphicType),
      graphicData, Polls::Pause);
}

HRESULT CJob::BuildGraphicsLayersEx(SideEnum side, PrintTypeEnum printType, LONG xOffset,
                                    LONG yOffset, LONG imgOpacity, LONG fillColor,
                                    PanelDirectionEnum direction, PanelCountEnum panelCount,
                                    LONG panelOffset, VARIANT_BOOL overprint,
                                    GraphicTypeEnum graphicType, VARIANT graphicData) {
  GraphicsLayerData layer =
      describeLayer(side, printType, xOffset, yOffset, imgOpacity, fillColor, graphicType);
  layer.panelParams = Helpers::packPanelParams(static_cast<PanelDirection>(direction),
                                               static_cast<PanelCount>(panelCount), panelOffset);
  layer.overprint = toBool(overprint);
  return buildLayer("BuildGraphicsLayersEx", std::move(layer), graphicData, Polls::Continue);
}

HRESULT CJob::buildLayer(const char* method, GraphicsLayerData layer, const VARIANT& graphicData,
                         Polls polls) {
  return onPrinter(method, [&](Call& call) {
    requireSideAndPanelOfACard(layer);
    if (layer.graphicType != GraphicType::NA) requireByteArray(graphicData);
    // The caller has re-entered during one of a job's waits. That job can't end before we return.
    if (mRunningJobs > 0) Call::fail(ErrorId::NoExclusiveAccess);
    if (polls == Polls::Pause) mBuildingJob = true;
    populateGraphicsDataStruct(call, std::move(layer), graphicData);
  });
}

void CJob::clearLayers(TVQPrn* printer) {
  if (printer != nullptr) {
    printer->cleanUpGraphicsDataStruct();
  } else {
    // Layers survive Close, and would come out on the first card after the next Open.
    mOwnSession->usbPrinter.cleanUpGraphicsDataStruct();
    mOwnSession->enetPrinter.cleanUpGraphicsDataStruct();
  }
}

HRESULT CJob::ClearGraphicsLayers() {
  const HRESULT result = withLocks("ClearGraphicsLayers", [&](Call& call) {
    clearLayers(call.hasPrinter() ? &call.printer() : nullptr);
  });
  // Also when the locks can't be had: the caller has given up the job that the polls wait for.
  mBuildingJob = false;
  return result;
}

}  // namespace tavrin
