// The orientation, rotation and sharpness of each side.
#include "com/job_control/job_control.h"

namespace tavrin {

HRESULT CJobControl::SideConfiguration(SideEnum side, OrientationEnum imgOrientation,
                                       RotationEnum imgRotation, SharpnessLevelEnum imgSharpness) {
  return onPrinter("SideConfiguration", [&](Call& call) {
    SideSettings& settings = settingsOf(call, side);
    settings.orientation = static_cast<Orientation>(imgOrientation);
    settings.rotation = static_cast<Rotation>(imgRotation);
    settings.sharpness = static_cast<SharpnessLevel>(imgSharpness);
  });
}

HRESULT CJobControl::get_OrientationFront(OrientationEnum* pVal) {
  return getSetting("GetOrientationFront", Front, &SideSettings::orientation, pVal);
}

HRESULT CJobControl::put_OrientationFront(OrientationEnum newVal) {
  return putSetting("SetOrientationFront", Front, &SideSettings::orientation, newVal);
}

HRESULT CJobControl::get_OrientationBack(OrientationEnum* pVal) {
  return getSetting("GetOrientationBack", Back, &SideSettings::orientation, pVal);
}

HRESULT CJobControl::put_OrientationBack(OrientationEnum newVal) {
  return putSetting("SetOrientationBack", Back, &SideSettings::orientation, newVal);
}

HRESULT CJobControl::get_RotationFront(RotationEnum* pVal) {
  return getSetting("GetRotationFront", Front, &SideSettings::rotation, pVal);
}

HRESULT CJobControl::put_RotationFront(RotationEnum newVal) {
  return putSetting("SetRotationFront", Front, &SideSettings::rotation, newVal);
}

HRESULT CJobControl::get_RotationBack(RotationEnum* pVal) {
  return getSetting("GetRotationBack", Back, &SideSettings::rotation, pVal);
}

HRESULT CJobControl::put_RotationBack(RotationEnum newVal) {
  return putSetting("SetRotationBack", Back, &SideSettings::rotation, newVal);
}

HRESULT CJobControl::get_SharpnessLevelFront(SharpnessLevelEnum* pVal) {
  return getSetting("GetSharpnessLevelFront", Front, &SideSettings::sharpness, pVal);
}

HRESULT CJobControl::put_SharpnessLevelFront(SharpnessLevelEnum newVal) {
  return putSetting("SetSharpnessLevelFront", Front, &SideSettings::sharpness, newVal);
}

HRESULT CJobControl::get_SharpnessLevelBack(SharpnessLevelEnum* pVal) {
  return getSetting("GetSharpnessLevelBack", Back, &SideSettings::sharpness, pVal);
}

HRESULT CJobControl::put_SharpnessLevelBack(SharpnessLevelEnum newVal) {
  return putSetting("SetSharpnessLevelBack", Back, &SideSettings::sharpness, newVal);
}

}  // namespace tavrin
