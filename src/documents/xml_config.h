// Stages changes to the printer's settings, and writes every document but the job's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/secret.h"
#include "documents/config_records.h"
#include "documents/enums.h"
#include "documents/xml_writer.h"

namespace tavrin {

struct SettingGroup;

// A setting is changed in four steps under the device mutexes: a setter, BuildConfiguration, the
// send, resetConfigValues. The setters check no ranges, and a second call replaces the first.
//
// No Build function throws. One that fails returns an empty text, which must not be sent.
class XMLConfig {
 public:
  static constexpr std::size_t kMaxOCPLines = 7;

  // The document may carry the wireless key.
  SecretString BuildConfiguration() const;

  // Also empties the card information and the panel message, and restores the encoding.
  void resetConfigValues();

  // Connections and the operator panel. A time-out that is not given stays as it was staged.
  void setNetworkParams(const NetworkParams& params);
  void setWirelessParams(const WirelessParams& params);
  void setUSBTimeouts(std::optional<std::int32_t> read, std::optional<std::int32_t> write);
  void setUSBSpeed(USBSpeed speed);
  void setOCPLanguage(OCPLanguage language);
  void setLCDContrast(std::uint8_t contrast);

  // Housekeeping.
  void setStandbyTimeout(std::int32_t minutes);
  void setErrorControlLevel(ErrorControlLevel level);
  void setCleaningIntervals(std::int32_t feederPath, std::int32_t atmPath,
                            std::int32_t transferPath);
  void setCleanWarningThreshold(std::int32_t threshold);
  void setClock(std::uint8_t month, std::uint8_t day, std::int32_t year, std::uint8_t hour,
                std::uint8_t minute);

  // The encoders. A sentinel correction that is not given stays as it was staged.
  void setEncoderOffsets(std::optional<std::int32_t> mag, std::optional<std::int32_t> smartCard);
  void setMifareEncoderOffset(std::int32_t offset);
  void setMagEncodeSpeedAdjust(double adjustment);
  void setMagStartSentinelTrack1(std::optional<std::int16_t> correction);
  void setMagStartSentinelTrack2(std::optional<std::int16_t> correction);
  void setMagStartSentinelTrack3(std::optional<std::int16_t> correction);
  void setMagVerificationThreshold(std::uint8_t threshold);

  // The print head and the ribbon.
  void setHeadResistance(std::int32_t resistance);
  void setPanelPowerLevels(const PowerAdjustments& levels);
  void setMfgPowerLevels(const PowerAdjustments& levels);
  void setActiveLUTTable(std::uint8_t table);
  void setRibbonMotorParameters(double s0, double k0, double kb, double ka, double m0, double mb,
                                double ma);
  void setRibbonSensorOffset(std::uint8_t offset);

  // The mechanics.
  void setFilmOffsets(std::int32_t printX, std::int32_t printY, std::int32_t transferStart,
                      std::int32_t endRollTransfer, std::int32_t extraTakeUpMove);
  void setCardOffsets(std::int32_t centerX, std::int32_t centerY, std::int32_t transferStartY,
                      std::int32_t transferEndY, std::int32_t transferRollY);
  void setFlipperSensorOffset(std::int32_t offset);
  void setPlatenTempOffset(std::int16_t offset);
  void setPrintSpeedAdjust(double adjustment);
  void setColorSpecificSpeedAdjust(double y, double m, double c);
  void setColorSpecificXOffset(std::int32_t y, std::int32_t m, std::int32_t c);

  // The image transfer.
  void setTransferType(std::string_view type);
  void setTransferTempOffsets(const RollerValues<std::uint8_t>& temperatures,
                              const RollerValues<std::int32_t>& offsets);
  void setTransferTempCal(std::int32_t top, std::int32_t bottom);
  void setTransferTempTilt(std::int32_t top, std::int32_t bottom);
  void setTransferSpeeds(double inputSingle, double outputSingle, double inputDouble,
                         double outputDouble);

  // The laminator.
  void setLaminationSpeedOffsets(std::int32_t lamination, std::int32_t passThrough);
  void setLaminatorOffsets(std::int32_t patchLength, std::int32_t coarseXOffset);
  void setTopLaminateOffsets(std::int32_t fineXOffset, std::int32_t temperature);
  void setBottomLaminateOffsets(std::int32_t fineXOffset, std::int32_t temperature);

  // Only Radio takes iterations.
  static std::string BuildDeviceCntrlCmd(DeviceCommand command, std::string_view value = {},
                                         std::int32_t iterations = 0);

  // The secure channel's documents. Nothing of their arguments is kept.
  static std::string BuildKeyExchange(std::uint64_t modulus, std::uint64_t base,
                                      std::uint64_t hostInterimKey);
  static SecretString BuildSPSecureAction(const SecureActionRequest& request);
  static SecretString BuildGetSecureAction(std::string_view passkey);
  static SecretString BuildSetSecurityKey(SecurityKeyType type, std::string_view currentPasskey,
                                          std::string_view currentKey, std::string_view newKey);
  // Fails when the binary pass key has fewer than 16 bytes.
  static SecretString BuildPasskey(PasskeyMode mode, std::string_view currentPasskey,
                                   std::string_view newPasskey);

  // The operator-panel message that is being composed. Lines beyond kMaxOCPLines are dropped.
  void addOCPLine(DisplayInfo line);
  std::size_t getOCPLineCount() const { return mOcpInfo.size(); }
  void clearOCPStruct() { mOcpInfo.clear(); }

  // The encoding that the two panel documents declare.
  void setEncoding(std::string_view encoding) { mEncoding = encoding; }
  std::string BuildDisplayMsg(bool lock, bool refresh) const;
  std::string BuildButtonSelect(OCPButton button) const;

  CardInformation& cardInfo() { return mCardInfo; }
  void ClearCardInfoStruct() { mCardInfo = {}; }
  std::string BuildCardInfoXmlDoc() const;

  static std::string BuildPrinterID(const PrinterIdParams& params);
  static std::string BuildServiceCode(std::string_view code, std::string_view year,
                                      std::string_view month, std::string_view day);

 private:
  static constexpr std::string_view kPanelEncoding = "ISO-8859-1";

  void stage(SettingGroup group, XmlFields leaves);
  void stageSentinel(SettingGroup group, std::string_view name,
                     std::optional<std::int16_t> correction);

  std::map<std::size_t, XmlFields> mStaged;  // by row of the schema
  std::vector<DisplayInfo> mOcpInfo;
  std::string mEncoding{kPanelEncoding};
  CardInformation mCardInfo;
};

}  // namespace tavrin
