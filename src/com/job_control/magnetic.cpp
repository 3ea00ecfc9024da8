// The settings of the magnetic stripe. They can be read on any printer, but set only on one with an
// encoder.
#include "com/job_control/job_control.h"

namespace tavrin {
namespace {

// Also lays the tracks out as the standard prescribes.
void selectEncodingType(Call& call, MagEncodingTypeEnum value) {
  const auto type = static_cast<MagEncodingType>(value);
  call.helpers.validateMagEncoderType(type, call.error);
  call.check();
  call.jobVars.magEncodingType = type;
}

}  // namespace

HRESULT CJobControl::MagConfiguration(SideEnum side, MagCoercivityEnum coercivity,
                                      MagEncodingTypeEnum encodingType,
                                      MagDataFormatEnum trk1Format, MagDataFormatEnum trk2Format,
                                      MagDataFormatEnum trk3Format, VARIANT_BOOL verify) {
  return onPrinter("MagConfiguration", [&](Call& call) {
    call.requireMagEncoder();
    selectEncodingType(call, encodingType);
    JobVariables& job = call.jobVars;
    // Unlike the side's own setter, this overlooks a side that the printer can't encode.
    job.magEncodeSide = call.configVars.isAstrel ? Side::Back : static_cast<Side>(side);
    job.magCoercivity = static_cast<MagCoercivity>(coercivity);
    job.magTracks[MagTrack1].dataFormat = static_cast<MagDataFormat>(trk1Format);
    job.magTracks[MagTrack2].dataFormat = static_cast<MagDataFormat>(trk2Format);
    job.magTracks[MagTrack3].dataFormat = static_cast<MagDataFormat>(trk3Format);
    job.magVerification = toBool(verify);
  });
}

HRESULT CJobControl::get_MagEncodeSide(SideEnum* pVal) {
  return getSetting("GetMagEncodeSide", &JobSettings::magEncodeSide, pVal);
}

HRESULT CJobControl::put_MagEncodeSide(SideEnum newVal) {
  return onPrinter("SetMagEncodeSide", [&](Call& call) {
    call.requireMagEncoder();
    requireArgument(newVal != Front || !call.configVars.isAstrel,
                    "Invalid 'side' for connected device.");
    call.jobVars.magEncodeSide = static_cast<Side>(newVal);
  });
}

HRESULT CJobControl::get_MagCoercivity(MagCoercivityEnum* pVal) {
  return getSetting("GetMagCoercivity", &JobSettings::magCoercivity, pVal);
}

HRESULT CJobControl::put_MagCoercivity(MagCoercivityEnum newVal) {
  return onPrinter("SetMagCoercivity", [&](Call& call) {
    call.requireMagEncoder();
    call.jobVars.magCoercivity = static_cast<MagCoercivity>(newVal);
  });
}

HRESULT CJobControl::get_MagEncodingType(MagEncodingTypeEnum* pVal) {
  return getSetting("GetMagEncodingType", &JobSettings::magEncodingType, pVal);
}

HRESULT CJobControl::put_MagEncodingType(MagEncodingTypeEnum newVal) {
  return onPrinter("SetMagEncodingType", [&](Call& call) {
    call.requireMagEncoder();
    selectEncodingType(call, newVal);
  });
}

HRESULT CJobControl::getTrackFormat(const char* method, MagTrackNumberEnum track,
                                    MagDataFormatEnum* out) {
  return getProperty(method, out,
                     [&](Call& call) { return call.jobVars.magTracks[track].dataFormat; });
}

HRESULT CJobControl::putTrackFormat(const char* method, MagTrackNumberEnum track,
                                    MagDataFormatEnum format) {
  return onPrinter(method, [&](Call& call) {
    call.requireMagEncoder();
    call.jobVars.magTracks[track].dataFormat = static_cast<MagDataFormat>(format);
  });
}

HRESULT CJobControl::get_MagDataTrk1Format(MagDataFormatEnum* pVal) {
  return getTrackFormat("GetMagDataTrk1Format", MagTrack1, pVal);
}

HRESULT CJobControl::put_MagDataTrk1Format(MagDataFormatEnum newVal) {
  return putTrackFormat("SetMagDataTrk1Format", MagTrack1, newVal);
}

HRESULT CJobControl::get_MagDataTrk2Format(MagDataFormatEnum* pVal) {
  return getTrackFormat("GetMagDataTrk2Format", MagTrack2, pVal);
}

HRESULT CJobControl::put_MagDataTrk2Format(MagDataFormatEnum newVal) {
  return putTrackFormat("SetMagDataTrk2Format", MagTrack2, newVal);
}

HRESULT CJobControl::get_MagDataTrk3Format(MagDataFormatEnum* pVal) {
  return getTrackFormat("GetMagDataTrk3Format", MagTrack3, pVal);
}

HRESULT CJobControl::put_MagDataTrk3Format(MagDataFormatEnum newVal) {
  return putTrackFormat("SetMagDataTrk3Format", MagTrack3, newVal);
}

HRESULT CJobControl::get_MagVerification(VARIANT_BOOL* pVal) {
  return getSetting("GetMagVerification", &JobSettings::magVerification, pVal);
}

HRESULT CJobControl::put_MagVerification(VARIANT_BOOL newVal) {
  return onPrinter("SetMagVerification", [&](Call& call) {
    call.requireMagEncoder();
    call.jobVars.magVerification = toBool(newVal);
  });
}

HRESULT CJobControl::get_CustomMagSettings(ICustomMagSettings** pVal) {
  return onPrinter("GetCustomMagSettings", [&](Call& call) {
    requireNonNull(pVal);
    call.refreshCapabilities();
    if (!mCustomMagSettings) throw _com_error(E_POINTER);
    mCustomMagSettings.CopyTo(pVal);
  });
}

}  // namespace tavrin
