#include "com/job_control/custom_mag_settings.h"

namespace tavrin {
namespace {

MagTrackSettings& trackOf(Call& call, MagTrackNumberEnum number) {
  const auto index = static_cast<std::size_t>(number);
  requireArgument(index < call.jobVars.magTracks.size());
  return call.jobVars.magTracks[index];
}

}  // namespace

HRESULT CCustomMagSettings::SetMagTrackDensity(MagTrackNumberEnum trkNumber, LONG density) {
  return onPrinter("SetMagTrackDensity",
                   [&](Call& call) { trackOf(call, trkNumber).density = density; });
}

HRESULT CCustomMagSettings::GetMagTrackDensity(MagTrackNumberEnum trkNumber, LONG* density) {
  return onPrinter("GetMagTrackDensity", [&](Call& call) {
    requireArgument(density != nullptr, "Argument 'density' cannot be NULL.");
    handOut(density, trackOf(call, trkNumber).density);
  });
}

HRESULT CCustomMagSettings::SetMagTrackSentinelFormat(MagTrackNumberEnum trkNumber,
                                                      MagDataFormatEnum format, BSTR start,
                                                      BSTR end) {
  return onPrinter("SetMagTrackSentinelFormat", [&](Call& call) {
    MagTrackSettings& track = trackOf(call, trkNumber);
    const std::string startSentinel = narrowArgument(start, "Argument 'start'");
    const std::string endSentinel = narrowArgument(end, "Argument 'end'");
    track.sentinelFormat = static_cast<MagDataFormat>(format);
    track.startSentinel = startSentinel;
    track.endSentinel = endSentinel;
  });
}

HRESULT CCustomMagSettings::GetMagTrackSentinelFormat(MagTrackNumberEnum trkNumber,
                                                      MagDataFormatEnum* format, BSTR* start,
                                                      BSTR* end) {
  return onPrinter("GetMagTrackSentinelFormat", [&](Call& call) {
    requireNonNull(format, start, end);
    const MagTrackSettings& track = trackOf(call, trkNumber);
    handOut(format, track.sentinelFormat);
    handOut(start, VarUtils::BytestoWString(track.startSentinel));
    handOut(end, VarUtils::BytestoWString(track.endSentinel));
  });
}

HRESULT CCustomMagSettings::SetMagTrackBitsPerChar(MagTrackNumberEnum trkNumber,
                                                   unsigned char bitsPerChar) {
  return onPrinter("SetMagTrackBitsPerChar",
                   [&](Call& call) { trackOf(call, trkNumber).bitsPerChar = bitsPerChar; });
}

HRESULT CCustomMagSettings::GetMagTrackBitsPerChar(MagTrackNumberEnum trkNumber,
                                                   unsigned char* bitsPerChar) {
  return onPrinter("GetMagTrackBitsPerChar", [&](Call& call) {
    requireArgument(bitsPerChar != nullptr, "Argument 'bitsPerChar' cannot be NULL.");
    handOut(bitsPerChar, trackOf(call, trkNumber).bitsPerChar);
  });
}

HRESULT CCustomMagSettings::SetMagTrackDataParity(MagTrackNumberEnum trkNumber,
                                                  MagDataCharParityEnum dataParity) {
  return onPrinter("SetMagTrackDataParity", [&](Call& call) {
    trackOf(call, trkNumber).parity = static_cast<MagDataCharParity>(dataParity);
  });
}

HRESULT CCustomMagSettings::GetMagTrackDataParity(MagTrackNumberEnum trkNumber,
                                                  MagDataCharParityEnum* dataParity) {
  return onPrinter("GetMagTrackDataParity", [&](Call& call) {
    requireArgument(dataParity != nullptr, "Argument 'dataParity' cannot be NULL.");
    handOut(dataParity, trackOf(call, trkNumber).parity);
  });
}

HRESULT CCustomMagSettings::SetMagTrackEncodingType(MagTrackNumberEnum trkNumber,
                                                    MagEncodingTypeEnum encodingType) {
  return onPrinter("SetMagTrackEncodingType", [&](Call& call) {
    Call::requireModel(!call.configVars.isAstrel);
    trackOf(call, trkNumber).encodingType = static_cast<MagEncodingType>(encodingType);
  });
}

}  // namespace tavrin
