// How the printer renders the black and colour panels.
#include "com/job_control/job_control.h"
#include "documents/keywords.h"

namespace tavrin {
namespace {

constexpr Keyword<KPanelOptimization> kKPanelWords[] = {
    {KPanelOptimization::Text, "text"},
    {KPanelOptimization::Barcode, "barcode"},
    {KPanelOptimization::Mixed, "mixed"},
    {KPanelOptimization::Photo, "picture"},
};

constexpr Keyword<MonoConvType> kMonoConvWords[] = {
    {MonoConvType::Diffusion, "diffusion"},
    {MonoConvType::Halftone, "halftone"},
    {MonoConvType::Barcode, "barcode"},
    {MonoConvType::Text, "text"},
};

constexpr std::int16_t kMaxPreheat = 50;

void setPreheat(std::int16_t& setting, std::int16_t level) {
  Call::requireInRange("Invalid preheat value", level, -kMaxPreheat, kMaxPreheat);
  setting = level;
}

}  // namespace

HRESULT CJobControl::get_PrintOptimizationMode(PrintOptimizationModeEnum* pVal) {
  return getProperty("GetPrintOptimizationMode", pVal, [](Call& call) {
    Call::requireModel(call.configVars.isCeldra);
    return call.jobVars.printOptimizationMode;
  });
}

HRESULT CJobControl::put_PrintOptimizationMode(PrintOptimizationModeEnum newVal) {
  return onPrinter("SetPrintOptimizationMode", [&](Call& call) {
    Call::requireModel(call.configVars.isCeldra);
    call.jobVars.printOptimizationMode = static_cast<PrintOptimizationMode>(newVal);
  });
}

HRESULT CJobControl::SetKPanelOptimization(SideEnum side, KPanelOptimizationEnum mode) {
  return putSetting("SetKPanelOptimization", side, &SideSettings::kPanelMode,
                    keywordOr(kKPanelWords, static_cast<KPanelOptimization>(mode), ""));
}

// Its failures carry a name that is not quite its own, and callers may match on that.
HRESULT CJobControl::KPanelOverwrite(SideEnum side, VARIANT_BOOL enabled) {
  return putSetting("EnableKPanelOverwrite", side, &SideSettings::kPanelOverwrite, enabled);
}

HRESULT CJobControl::SetMonoConvType(SideEnum side, MonoConvTypeEnum convType) {
  return putSetting("SetMonoConvType", side, &SideSettings::monoConvType,
                    keyword(kMonoConvWords, static_cast<MonoConvType>(convType)));
}

HRESULT CJobControl::put_KPreheatLevelFront(short newVal) {
  return onPrinter("SetKPreheatLevelFront",
                   [&](Call& call) { setPreheat(call.jobVars.front.kPreheatLevel, newVal); });
}

HRESULT CJobControl::put_KPreheatLevelBack(short newVal) {
  return onPrinter("SetKPreheatLevelBack",
                   [&](Call& call) { setPreheat(call.jobVars.back.kPreheatLevel, newVal); });
}

HRESULT CJobControl::put_ColorPreheatLevel(short newVal) {
  return onPrinter("SetColorPreheatLevel",
                   [&](Call& call) { setPreheat(call.jobVars.colorPreheatLevel, newVal); });
}

}  // namespace tavrin
