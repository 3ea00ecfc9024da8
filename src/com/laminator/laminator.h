// The Laminator object: the laminator that is attached to the open printer.
#pragma once

#include "com/printer_object.h"

namespace tavrin {

class CLaminator final : public PrinterObject<ILaminator> {
 public:
  CLaminator() : PrinterObject(CLSID_Laminator) {}

  // information.cpp
  STDMETHODIMP GetLaminatorInfo(BSTR* serialNumber, BSTR* firmwareVersion, BSTR* mediaVersion,
                                short* alarmCode) override;
  STDMETHODIMP GetLaminatorCardCount(LONG* cardsLaminated, LONG* cardsProcessed,
                                     short* alarmCode) override;
  STDMETHODIMP GetLaminateParams(VARIANT_BOOL topLaminate, LONG* type, BSTR* partNumber,
                                 BSTR* description, BSTR* oem, LONG* initialSize,
                                 LONG* panelsRemaining, short* alarmCode) override;
  STDMETHODIMP GetLaminatorSensorStates(VARIANT* sensorStates, short* alarmCode) override;
  STDMETHODIMP GetLaminatorSensorValues(VARIANT* sensorValues, short* alarmCode) override;
  STDMETHODIMP GetLaminatorOdometerValues(VARIANT* odometerValues, short* alarmCode) override;
  STDMETHODIMP GetLaminatorStatus(BSTR* status, LONG* errorCode, LONG* jobsPending,
                                  LONG* jobsActive, LONG* jobsComplete, LONG* jobErrors,
                                  LONG* jobsTotal, LONG* nextActionID, short* alarmCode) override;

  // offsets.cpp
  STDMETHODIMP GetLaminationSpeedOffsets(LONG* lamination, LONG* passthru,
                                         short* alarmCode) override;
  STDMETHODIMP SetLaminationSpeedOffsets(LONG lamination, LONG passthru, short* alarmCode) override;
  STDMETHODIMP GetTopLaminateOffsets(LONG* xOffset, LONG* tempOffset, short* alarmCode) override;
  STDMETHODIMP SetTopLaminateOffsets(LONG xOffset, LONG tempOffset, short* alarmCode) override;
  STDMETHODIMP GetBottomLaminateOffsets(LONG* xOffset, LONG* tempOffset, short* alarmCode) override;
  STDMETHODIMP SetBottomLaminateOffsets(LONG xOffset, LONG tempOffset, short* alarmCode) override;
  STDMETHODIMP GetLaminatorOffsets(LONG* patchLen, LONG* coarseXOffset, short* alarmCode) override;
  STDMETHODIMP SetLaminatorOffsets(LONG patchLen, LONG coarseXOffset, short* alarmCode) override;

  // control.cpp
  STDMETHODIMP RestoreDefaultConfiguration(short* alarmCode) override;
  STDMETHODIMP SaveParameters(short* alarmCode) override;
  STDMETHODIMP LoadParameters(short* alarmCode) override;
  STDMETHODIMP CalibrateLaminate(short* alarmCode) override;
};

// The gate of every member but GetLaminatorStatus: 17001.
inline void requireLaminator(Call& call) {
  if (!call.capabilities().hasLaminator) Call::fail(ErrorId::MissingLaminator);
}

}  // namespace tavrin
