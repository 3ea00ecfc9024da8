// The laminator's eight adjustments, which are read and changed in pairs.
#include <fmt/core.h>

#include "com/laminator/laminator.h"

namespace tavrin {
namespace {

struct Offset {
  const char* parameter;
  Setting<> ConfigurationData::* setting;
};

struct OffsetPair {
  Offset first;
  Offset second;
  void (XMLConfig::*stage)(std::int32_t, std::int32_t);
};

constexpr OffsetPair kSpeeds = {{"lamination", &ConfigurationData::laminationSpeedOffset},
                                {"passthru", &ConfigurationData::passthruSpeedOffset},
                                &XMLConfig::setLaminationSpeedOffsets};
constexpr OffsetPair kTop = {{"xOffset", &ConfigurationData::topXOffset},
                             {"tempOffset", &ConfigurationData::topTempOffset},
                             &XMLConfig::setTopLaminateOffsets};
constexpr OffsetPair kBottom = {{"xOffset", &ConfigurationData::bottomXOffset},
                                {"tempOffset", &ConfigurationData::bottomTempOffset},
                                &XMLConfig::setBottomLaminateOffsets};
constexpr OffsetPair kPatch = {{"patchLen", &ConfigurationData::patchLengthOffset},
                               {"coarseXOffset", &ConfigurationData::coarseXOffset},
                               &XMLConfig::setLaminatorOffsets};

void getOffsets(Call& call, const OffsetPair& pair, LONG* first, LONG* second) {
  requireLaminator(call);
  call.refreshConfiguration();
  requireArgument(first && second, "Return parameter/s cannot be NULL.");
  handOut(first, (call.configVars.*pair.first.setting).value);
  handOut(second, (call.configVars.*pair.second.setting).value);
  call.refreshAlarm();
}

void requireAllowed(const Call& call, const Offset& offset, LONG value) {
  const Limits<>& limits = call.configVars.*offset.setting;
  if (limits.allows(value)) return;
  throwInvalidArgument(fmt::format("Invalid value for '{}' - min value: {}, max value: {}.",
                                   offset.parameter, limits.min, limits.max));
}

void setOffsets(Call& call, const OffsetPair& pair, LONG first, LONG second) {
  requireLaminator(call);
  call.refreshConfiguration();
  call.requireNoForeignReservation();
  requireAllowed(call, pair.first, first);
  requireAllowed(call, pair.second, second);
  (call.xmlConfig.*pair.stage)(first, second);
  call.sendConfiguration();
}

}  // namespace

HRESULT CLaminator::GetLaminationSpeedOffsets(LONG* lamination, LONG* passthru, short* alarmCode) {
  return onPrinter("GetLaminationSpeedOffsets", alarmCode,
                   [&](Call& call) { getOffsets(call, kSpeeds, lamination, passthru); });
}

HRESULT CLaminator::SetLaminationSpeedOffsets(LONG lamination, LONG passthru, short* alarmCode) {
  return onPrinter("SetLaminationSpeedOffsets", alarmCode,
                   [&](Call& call) { setOffsets(call, kSpeeds, lamination, passthru); });
}

HRESULT CLaminator::GetTopLaminateOffsets(LONG* xOffset, LONG* tempOffset, short* alarmCode) {
  return onPrinter("GetTopLaminateOffsets", alarmCode,
                   [&](Call& call) { getOffsets(call, kTop, xOffset, tempOffset); });
}

HRESULT CLaminator::SetTopLaminateOffsets(LONG xOffset, LONG tempOffset, short* alarmCode) {
  return onPrinter("SetTopLaminateOffsets", alarmCode,
                   [&](Call& call) { setOffsets(call, kTop, xOffset, tempOffset); });
}

HRESULT CLaminator::GetBottomLaminateOffsets(LONG* xOffset, LONG* tempOffset, short* alarmCode) {
  return onPrinter("GetBottomLaminateOffsets", alarmCode,
                   [&](Call& call) { getOffsets(call, kBottom, xOffset, tempOffset); });
}

HRESULT CLaminator::SetBottomLaminateOffsets(LONG xOffset, LONG tempOffset, short* alarmCode) {
  return onPrinter("SetBottomLaminateOffsets", alarmCode,
                   [&](Call& call) { setOffsets(call, kBottom, xOffset, tempOffset); });
}

HRESULT CLaminator::GetLaminatorOffsets(LONG* patchLen, LONG* coarseXOffset, short* alarmCode) {
  return onPrinter("GetLaminatorOffsets", alarmCode,
                   [&](Call& call) { getOffsets(call, kPatch, patchLen, coarseXOffset); });
}

HRESULT CLaminator::SetLaminatorOffsets(LONG patchLen, LONG coarseXOffset, short* alarmCode) {
  return onPrinter("SetLaminatorOffsets", alarmCode,
                   [&](Call& call) { setOffsets(call, kPatch, patchLen, coarseXOffset); });
}

}  // namespace tavrin
