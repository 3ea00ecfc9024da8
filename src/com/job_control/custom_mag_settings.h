// The CustomMagSettings object: the layout of each magnetic track of the next job.
#pragma once

#include "com/printer_object.h"

namespace tavrin {

class CCustomMagSettings final : public PrinterObject<ICustomMagSettings> {
 public:
  CCustomMagSettings() : PrinterObject(CLSID_CustomMagSettings) {}

  HRESULT SetMagTrackDensity(MagTrackNumberEnum trkNumber, LONG density) override;
  HRESULT GetMagTrackDensity(MagTrackNumberEnum trkNumber, LONG* density) override;
  HRESULT SetMagTrackSentinelFormat(MagTrackNumberEnum trkNumber, MagDataFormatEnum format,
                                    BSTR start, BSTR end) override;
  HRESULT GetMagTrackSentinelFormat(MagTrackNumberEnum trkNumber, MagDataFormatEnum* format,
                                    BSTR* start, BSTR* end) override;
  HRESULT SetMagTrackBitsPerChar(MagTrackNumberEnum trkNumber, unsigned char bitsPerChar) override;
  HRESULT GetMagTrackBitsPerChar(MagTrackNumberEnum trkNumber, unsigned char* bitsPerChar) override;
  HRESULT SetMagTrackDataParity(MagTrackNumberEnum trkNumber,
                                MagDataCharParityEnum dataParity) override;
  HRESULT GetMagTrackDataParity(MagTrackNumberEnum trkNumber,
                                MagDataCharParityEnum* dataParity) override;
  HRESULT SetMagTrackEncodingType(MagTrackNumberEnum trkNumber,
                                  MagEncodingTypeEnum encodingType) override;
};

}  // namespace tavrin
