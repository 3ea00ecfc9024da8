// The CustomMagSettings object: the layout of each magnetic track of the next job.
#pragma once

#include "com/printer_object.h"

namespace tavrin {

class CCustomMagSettings final : public PrinterObject<ICustomMagSettings> {
 public:
  CCustomMagSettings() : PrinterObject(CLSID_CustomMagSettings) {}

  STDMETHODIMP SetMagTrackDensity(MagTrackNumberEnum trkNumber, LONG density) override;
  STDMETHODIMP GetMagTrackDensity(MagTrackNumberEnum trkNumber, LONG* density) override;
  STDMETHODIMP SetMagTrackSentinelFormat(MagTrackNumberEnum trkNumber, MagDataFormatEnum format,
                                         BSTR start, BSTR end) override;
  STDMETHODIMP GetMagTrackSentinelFormat(MagTrackNumberEnum trkNumber, MagDataFormatEnum* format,
                                         BSTR* start, BSTR* end) override;
  STDMETHODIMP SetMagTrackBitsPerChar(MagTrackNumberEnum trkNumber,
                                      unsigned char bitsPerChar) override;
  STDMETHODIMP GetMagTrackBitsPerChar(MagTrackNumberEnum trkNumber,
                                      unsigned char* bitsPerChar) override;
  STDMETHODIMP SetMagTrackDataParity(MagTrackNumberEnum trkNumber,
                                     MagDataCharParityEnum dataParity) override;
  STDMETHODIMP GetMagTrackDataParity(MagTrackNumberEnum trkNumber,
                                     MagDataCharParityEnum* dataParity) override;
  STDMETHODIMP SetMagTrackEncodingType(MagTrackNumberEnum trkNumber,
                                       MagEncodingTypeEnum encodingType) override;
};

}  // namespace tavrin
