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
  HRESULT JobConfiguration(FeederSourceEnum cardSrc, BSTR card, LONG cardSize,
                           DataSourceEnum dataSrc, VARIANT_BOOL deleteJob) override;
  HRESULT get_FeederSource(FeederSourceEnum* pVal) override;
  HRESULT put_FeederSource(FeederSourceEnum newVal) override;
  HRESULT get_CardThickness(LONG* pVal) override;
  HRESULT put_CardThickness(LONG newVal) override;
  HRESULT get_DataSource(DataSourceEnum* pVal) override;
  HRESULT put_DataSource(DataSourceEnum newVal) override;
  HRESULT get_Destination(DestinationTypeEnum* pVal) override;
  HRESULT put_Destination(DestinationTypeEnum newVal) override;
  HRESULT get_DeleteAfter(VARIANT_BOOL* pVal) override;
  HRESULT put_DeleteAfter(VARIANT_BOOL newVal) override;
  HRESULT get_EnableOCPReprint(VARIANT_BOOL* pVal) override;
  HRESULT put_EnableOCPReprint(VARIANT_BOOL newVal) override;

  // Card types (card_types.cpp).
  HRESULT get_CardType(BSTR* pVal) override;
  HRESULT put_CardType(BSTR newVal) override;
  HRESULT GetAvailableCardTypes(VARIANT* cardTypes) override;
  HRESULT GetCardTypeInformation(BSTR cardType, BSTR* xmlCardData) override;

  // How each side's images lie (sides.cpp).
  HRESULT SideConfiguration(SideEnum side, OrientationEnum imgOrientation, RotationEnum imgRotation,
                            SharpnessLevelEnum imgSharpness) override;
  HRESULT get_OrientationFront(OrientationEnum* pVal) override;
  HRESULT put_OrientationFront(OrientationEnum newVal) override;
  HRESULT get_OrientationBack(OrientationEnum* pVal) override;
  HRESULT put_OrientationBack(OrientationEnum newVal) override;
  HRESULT get_RotationFront(RotationEnum* pVal) override;
  HRESULT put_RotationFront(RotationEnum newVal) override;
  HRESULT get_RotationBack(RotationEnum* pVal) override;
  HRESULT put_RotationBack(RotationEnum newVal) override;
  HRESULT get_SharpnessLevelFront(SharpnessLevelEnum* pVal) override;
  HRESULT put_SharpnessLevelFront(SharpnessLevelEnum newVal) override;
  HRESULT get_SharpnessLevelBack(SharpnessLevelEnum* pVal) override;
  HRESULT put_SharpnessLevelBack(SharpnessLevelEnum newVal) override;

  // Print quality (print_quality.cpp, color_names.cpp).
  HRESULT get_PrintOptimizationMode(PrintOptimizationModeEnum* pVal) override;
  HRESULT put_PrintOptimizationMode(PrintOptimizationModeEnum newVal) override;
  HRESULT SetKPanelOptimization(SideEnum side, KPanelOptimizationEnum mode) override;
  HRESULT KPanelOverwrite(SideEnum side, VARIANT_BOOL enabled) override;
  HRESULT SetMonoConvType(SideEnum side, MonoConvTypeEnum convType) override;
  HRESULT put_KPreheatLevelFront(short newVal) override;
  HRESULT put_KPreheatLevelBack(short newVal) override;
  HRESULT put_ColorPreheatLevel(short newVal) override;
  HRESULT IntegerFromColorName(BSTR colorName, int* intValue) override;

  // The magnetic stripe (magnetic.cpp).
  HRESULT MagConfiguration(SideEnum side, MagCoercivityEnum coercivity,
                           MagEncodingTypeEnum encodingType, MagDataFormatEnum trk1Format,
                           MagDataFormatEnum trk2Format, MagDataFormatEnum trk3Format,
                           VARIANT_BOOL verify) override;
  HRESULT get_MagEncodeSide(SideEnum* pVal) override;
  HRESULT put_MagEncodeSide(SideEnum newVal) override;
  HRESULT get_MagCoercivity(MagCoercivityEnum* pVal) override;
  HRESULT put_MagCoercivity(MagCoercivityEnum newVal) override;
  HRESULT get_MagEncodingType(MagEncodingTypeEnum* pVal) override;
  HRESULT put_MagEncodingType(MagEncodingTypeEnum newVal) override;
  HRESULT get_MagDataTrk1Format(MagDataFormatEnum* pVal) override;
  HRESULT put_MagDataTrk1Format(MagDataFormatEnum newVal) override;
  HRESULT get_MagDataTrk2Format(MagDataFormatEnum* pVal) override;
  HRESULT put_MagDataTrk2Format(MagDataFormatEnum newVal) override;
  HRESULT get_MagDataTrk3Format(MagDataFormatEnum* pVal) override;
  HRESULT put_MagDataTrk3Format(MagDataFormatEnum newVal) override;
  HRESULT get_MagVerification(VARIANT_BOOL* pVal) override;
  HRESULT put_MagVerification(VARIANT_BOOL newVal) override;
  HRESULT get_CustomMagSettings(ICustomMagSettings** pVal) override;

  // Chips (smart_card.cpp).
  HRESULT SmartCardConfiguration(SideEnum side, SmartCardTypeEnum smartCardType,
                                 VARIANT_BOOL program) override;

  // Encryption (encryption.cpp).
  HRESULT ConfigureDataEncryption(EncryptionTypeEnum encryptionType, VARIANT_BOOL encJobControl,
                                  VARIANT_BOOL encGraphics) override;
  HRESULT GetDataEncryptionConfiguration(EncryptionTypeEnum* encryptionType,
                                         VARIANT_BOOL* encJobControl,
                                         VARIANT_BOOL* encGraphics) override;
  HRESULT put_PassPhrase(BSTR newVal) override;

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
