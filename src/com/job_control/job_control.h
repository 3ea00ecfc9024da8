// The JobControl object: the settings of the next job. They live in the Job's session, and nothing
// reaches the printer until a job is sent.
#pragma once

#include "com/printer_object.h"

namespace tavrin {

class CJobControl final : public PrinterObject<IJobControl> {
 public:
  CJobControl() : PrinterObject(CLSID_JobControl) {}

  bool attach(const std::shared_ptr<Session>& session) override {
    return PrinterObject::attach(session) && attachTo(mCustomMagSettings.Get(), session);
  }

  // The card and its way through the printer (card.cpp).
  STDMETHODIMP JobConfiguration(FeederSourceEnum cardSrc, BSTR card, LONG cardSize,
                                DataSourceEnum dataSrc, VARIANT_BOOL deleteJob) override;
  STDMETHODIMP get_FeederSource(FeederSourceEnum* pVal) override;
  STDMETHODIMP put_FeederSource(FeederSourceEnum newVal) override;
  STDMETHODIMP get_CardThickness(LONG* pVal) override;
  STDMETHODIMP put_CardThickness(LONG newVal) override;
  STDMETHODIMP get_DataSource(DataSourceEnum* pVal) override;
  STDMETHODIMP put_DataSource(DataSourceEnum newVal) override;
  STDMETHODIMP get_Destination(DestinationTypeEnum* pVal) override;
  STDMETHODIMP put_Destination(DestinationTypeEnum newVal) override;
  STDMETHODIMP get_DeleteAfter(VARIANT_BOOL* pVal) override;
  STDMETHODIMP put_DeleteAfter(VARIANT_BOOL newVal) override;
  STDMETHODIMP get_EnableOCPReprint(VARIANT_BOOL* pVal) override;
  STDMETHODIMP put_EnableOCPReprint(VARIANT_BOOL newVal) override;

  // Card types (card_types.cpp).
  STDMETHODIMP get_CardType(BSTR* pVal) override;
  STDMETHODIMP put_CardType(BSTR newVal) override;
  STDMETHODIMP GetAvailableCardTypes(VARIANT* cardTypes) override;
  STDMETHODIMP GetCardTypeInformation(BSTR cardType, BSTR* xmlCardData) override;

  // How each side's images lie (sides.cpp).
  STDMETHODIMP SideConfiguration(SideEnum side, OrientationEnum imgOrientation,
                                 RotationEnum imgRotation,
                                 SharpnessLevelEnum imgSharpness) override;
  STDMETHODIMP get_OrientationFront(OrientationEnum* pVal) override;
  STDMETHODIMP put_OrientationFront(OrientationEnum newVal) override;
  STDMETHODIMP get_OrientationBack(OrientationEnum* pVal) override;
  STDMETHODIMP put_OrientationBack(OrientationEnum newVal) override;
  STDMETHODIMP get_RotationFront(RotationEnum* pVal) override;
  STDMETHODIMP put_RotationFront(RotationEnum newVal) override;
  STDMETHODIMP get_RotationBack(RotationEnum* pVal) override;
  STDMETHODIMP put_RotationBack(RotationEnum newVal) override;
  STDMETHODIMP get_SharpnessLevelFront(SharpnessLevelEnum* pVal) override;
  STDMETHODIMP put_SharpnessLevelFront(SharpnessLevelEnum newVal) override;
  STDMETHODIMP get_SharpnessLevelBack(SharpnessLevelEnum* pVal) override;
  STDMETHODIMP put_SharpnessLevelBack(SharpnessLevelEnum newVal) override;

  // Print quality (print_quality.cpp, color_names.cpp).
  STDMETHODIMP get_PrintOptimizationMode(PrintOptimizationModeEnum* pVal) override;
  STDMETHODIMP put_PrintOptimizationMode(PrintOptimizationModeEnum newVal) override;
  STDMETHODIMP SetKPanelOptimization(SideEnum side, KPanelOptimizationEnum mode) override;
  STDMETHODIMP KPanelOverwrite(SideEnum side, VARIANT_BOOL enabled) override;
  STDMETHODIMP SetMonoConvType(SideEnum side, MonoConvTypeEnum convType) override;
  STDMETHODIMP put_KPreheatLevelFront(short newVal) override;
  STDMETHODIMP put_KPreheatLevelBack(short newVal) override;
  STDMETHODIMP put_ColorPreheatLevel(short newVal) override;
  STDMETHODIMP IntegerFromColorName(BSTR colorName, int* intValue) override;

  // The magnetic stripe (magnetic.cpp).
  STDMETHODIMP MagConfiguration(SideEnum side, MagCoercivityEnum coercivity,
                                MagEncodingTypeEnum encodingType, MagDataFormatEnum trk1Format,
                                MagDataFormatEnum trk2Format, MagDataFormatEnum trk3Format,
                                VARIANT_BOOL verify) override;
  STDMETHODIMP get_MagEncodeSide(SideEnum* pVal) override;
  STDMETHODIMP put_MagEncodeSide(SideEnum newVal) override;
  STDMETHODIMP get_MagCoercivity(MagCoercivityEnum* pVal) override;
  STDMETHODIMP put_MagCoercivity(MagCoercivityEnum newVal) override;
  STDMETHODIMP get_MagEncodingType(MagEncodingTypeEnum* pVal) override;
  STDMETHODIMP put_MagEncodingType(MagEncodingTypeEnum newVal) override;
  STDMETHODIMP get_MagDataTrk1Format(MagDataFormatEnum* pVal) override;
  STDMETHODIMP put_MagDataTrk1Format(MagDataFormatEnum newVal) override;
  STDMETHODIMP get_MagDataTrk2Format(MagDataFormatEnum* pVal) override;
  STDMETHODIMP put_MagDataTrk2Format(MagDataFormatEnum newVal) override;
  STDMETHODIMP get_MagDataTrk3Format(MagDataFormatEnum* pVal) override;
  STDMETHODIMP put_MagDataTrk3Format(MagDataFormatEnum newVal) override;
  STDMETHODIMP get_MagVerification(VARIANT_BOOL* pVal) override;
  STDMETHODIMP put_MagVerification(VARIANT_BOOL newVal) override;
  STDMETHODIMP get_CustomMagSettings(ICustomMagSettings** pVal) override;

  // Chips (smart_card.cpp).
  STDMETHODIMP SmartCardConfiguration(SideEnum side, SmartCardTypeEnum smartCardType,
                                      VARIANT_BOOL program) override;

  // Encryption (encryption.cpp).
  STDMETHODIMP ConfigureDataEncryption(EncryptionTypeEnum encryptionType,
                                       VARIANT_BOOL encJobControl,
                                       VARIANT_BOOL encGraphics) override;
  STDMETHODIMP GetDataEncryptionConfiguration(EncryptionTypeEnum* encryptionType,
                                              VARIANT_BOOL* encJobControl,
                                              VARIANT_BOOL* encGraphics) override;
  STDMETHODIMP put_PassPhrase(BSTR newVal) override;

 private:
  // Members that do no more than read or store one setting, of the job or of one side. A value
  // outside its enumeration is stored as it is; the job document has a word for every value.
  template <class Field, class Out>
  HRESULT getSetting(const char* method, Field JobSettings::* field, Out* out) {
    return getProperty(method, out, [&](Call& call) { return call.jobVars.*field; });
  }

  template <class Field, class Value>
  HRESULT putSetting(const char* method, Field JobSettings::* field, Value value) {
    return onPrinter(method, [&](Call& call) { call.jobVars.*field = static_cast<Field>(value); });
  }

  template <class Field, class Out>
  HRESULT getSetting(const char* method, SideEnum side, Field SideSettings::* field, Out* out) {
    return getProperty(method, out, [&](Call& call) { return settingsOf(call, side).*field; });
  }

  template <class Field, class Value>
  HRESULT putSetting(const char* method, SideEnum side, Field SideSettings::* field, Value value) {
    return onPrinter(
        method, [&](Call& call) { settingsOf(call, side).*field = static_cast<Field>(value); });
  }

  static SideSettings& settingsOf(Call& call, SideEnum side) {
    return call.jobVars.side(static_cast<Side>(side));
  }

  HRESULT getTrackFormat(const char* method, MagTrackNumberEnum track, MagDataFormatEnum* out);
  HRESULT putTrackFormat(const char* method, MagTrackNumberEnum track, MagDataFormatEnum format);

  ComPtr<ICustomMagSettings> mCustomMagSettings =
      createByClassId<ICustomMagSettings>(CLSID_CustomMagSettings);
};

}  // namespace tavrin
