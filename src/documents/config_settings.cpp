// XMLConfig: the staged settings and the configuration document.
#include <fmt/core.h>

#include <utility>

#include "documents/config_schema.h"
#include "documents/keywords.h"
#include "documents/xml_config.h"

namespace tavrin {
namespace {

// An encoder offset of this value cannot be sent.
constexpr std::int32_t kOffsetNotSet = 65535;

XmlValue switchValue(BoolType value) {
  return onlyIf(value != BoolType::NoChange, value == BoolType::True ? "enabled" : "disabled");
}

XmlValue unlessZero(std::int32_t value) { return onlyIf(value != 0, value); }

XmlValue encoderOffset(std::optional<std::int32_t> offset) {
  return onlyIf(offset != kOffsetNotSet, offset);
}

XmlValue speed(double value) { return fmt::format("{:.2f}", value); }

XmlValue motorConstant(double value) { return fmt::format("{:.4f}", value); }

XmlFields networkLeaves(const NetworkParams& params) {
  return {{"snmp", switchValue(params.snmp)},
          {"dhcp", switchValue(params.dhcp)},
          {"ip_address", unlessEmpty(params.ipAddress)},
          {"subnet_mask", unlessEmpty(params.subnetMask)},
          {"gateway", unlessEmpty(params.gateway)}};
}

XmlFields powerLeaves(const PowerAdjustments& levels) {
  return {{"yellow", levels.yellow},
          {"magenta", levels.magenta},
          {"cyan", levels.cyan},
          {"k-resin_front", levels.kResinFront},
          {"k-resin_back", levels.kResinBack},
          {"k-dye", levels.kDye},
          {"overlay", levels.overlay},
          {"uv_front", levels.uvFront},
          {"uv_back", levels.uvBack},
          {"inhibit", levels.inhibit},
          {"helper", levels.helper}};
}

}  // namespace

// A staged group's section is written even when none of its elements is.
SecretString XMLConfig::BuildConfiguration() const {
  return writeSecretDocument("configuration", [this](XmlElement& root) {
    for (const auto& [row, leaves] : mStaged) {
      root.findOrAdd(kConfigSchema[row].section).addLeaves(leaves);
    }
  });
}

void XMLConfig::resetConfigValues() { *this = XMLConfig(); }

void XMLConfig::stage(SettingGroup group, XmlFields leaves) {
  mStaged[group.row] = std::move(leaves);
}

void XMLConfig::stageSentinel(SettingGroup group, std::string_view name,
                              std::optional<std::int16_t> correction) {
  if (correction || !mStaged.contains(group.row)) stage(group, {{name, correction}});
}

void XMLConfig::setNetworkParams(const NetworkParams& params) {
  stage("Ethernet", networkLeaves(params));
}

void XMLConfig::setWirelessParams(const WirelessParams& params) {
  XmlFields leaves = networkLeaves(params.network);
  leaves.insert(leaves.end(), {{"radio", switchValue(params.radio)},
                               {"security", unlessEmpty(params.security)},
                               {"crypto", unlessEmpty(params.crypto)},
                               {"ssid", unlessEmpty(params.ssid)},
                               {"bssid", unlessEmpty(params.bssid)},
                               {"key", unlessEmpty(params.key)},
                               {"channel", unlessZero(params.channel)},
                               {"country", unlessEmpty(params.country)}});
  stage("Wireless", std::move(leaves));
}

void XMLConfig::setUSBTimeouts(std::optional<std::int32_t> read,
                               std::optional<std::int32_t> write) {
  if (read) stage("UsbReadTimeout", {{"read", read}});
  if (write) stage("UsbWriteTimeout", {{"write", write}});
}

void XMLConfig::setUSBSpeed(USBSpeed speed) {
  stage("UsbSpeed", {{"usb_speed", speed == USBSpeed::FullSpeed ? "full" : "high"}});
}

void XMLConfig::setOCPLanguage(OCPLanguage language) {
  stage("Language", {{"type", static_cast<std::int32_t>(language)},
                     {"name", keywordOr(kLanguageWords, language, "")}});
}

// A contrast of 0 cannot be sent.
void XMLConfig::setLCDContrast(std::uint8_t contrast) {
  stage("LcdContrast", {{"lcd_contrast", unlessZero(contrast)}});
}

void XMLConfig::setStandbyTimeout(std::int32_t minutes) {
  stage("Standby", {{"standby_timeout", minutes}});
}

void XMLConfig::setErrorControlLevel(ErrorControlLevel level) {
  stage("ErrorControl", {{"error_control", keyword(kErrorControlWords, level)}});
}

void XMLConfig::setCleaningIntervals(std::int32_t feederPath, std::int32_t atmPath,
                                     std::int32_t transferPath) {
  stage("CleaningIntervals", {{"x_direction_card_path", unlessZero(feederPath)},
                              {"y_direction_card_path", unlessZero(atmPath)},
                              {"transfer_rollers", unlessZero(transferPath)}});
}

void XMLConfig::setCleanWarningThreshold(std::int32_t threshold) {
  stage("CleanWarning", {{"pre_warning", threshold}});
}

void XMLConfig::setClock(std::uint8_t month, std::uint8_t day, std::int32_t year, std::uint8_t hour,
                         std::uint8_t minute) {
  stage("Clock",
        {{"month", month}, {"day", day}, {"year", year}, {"hour", hour}, {"minute", minute}});
}

void XMLConfig::setEncoderOffsets(std::optional<std::int32_t> mag,
                                  std::optional<std::int32_t> smartCard) {
  stage("EncoderOffsets", {{"card_mag_x_offset", encoderOffset(mag)},
                           {"card_smart_card_x_offset", encoderOffset(smartCard)}});
}

void XMLConfig::setMifareEncoderOffset(std::int32_t offset) {
  stage("MifareOffset", {{"card_smart_card_mifare_x_offset", encoderOffset(offset)}});
}

void XMLConfig::setMagEncodeSpeedAdjust(double adjustment) {
  stage("MagEncodeSpeed", {{"mag_encode_speed_adjust", speed(adjustment)}});
}

void XMLConfig::setMagStartSentinelTrack1(std::optional<std::int16_t> correction) {
  stageSentinel("Sentinel1", "track1", correction);
}

void XMLConfig::setMagStartSentinelTrack2(std::optional<std::int16_t> correction) {
  stageSentinel("Sentinel2", "track2", correction);
}

void XMLConfig::setMagStartSentinelTrack3(std::optional<std::int16_t> correction) {
  stageSentinel("Sentinel3", "track3", correction);
}

void XMLConfig::setMagVerificationThreshold(std::uint8_t threshold) {
  stage("MagVerification", {{"mag_verification_threshold", threshold}});
}

void XMLConfig::setHeadResistance(std::int32_t resistance) {
  stage("HeadResistance", {{"printhead_resistance", onlyIf(resistance >= 0, resistance)}});
}

void XMLConfig::setPanelPowerLevels(const PowerAdjustments& levels) {
  stage("UserPower", powerLeaves(levels));
}

void XMLConfig::setMfgPowerLevels(const PowerAdjustments& levels) {
  stage("MfgPower", powerLeaves(levels));
}

void XMLConfig::setActiveLUTTable(std::uint8_t table) {
  stage("ActiveLut", {{"active_lut", table}});
}

void XMLConfig::setRibbonMotorParameters(double s0, double k0, double kb, double ka, double m0,
                                         double mb, double ma) {
  stage("RibbonMotor", {{"S0", motorConstant(s0)},
                        {"K0", motorConstant(k0)},
                        {"Kb", motorConstant(kb)},
                        {"Ka", motorConstant(ka)},
                        {"M0", motorConstant(m0)},
                        {"Mb", motorConstant(mb)},
                        {"Ma", motorConstant(ma)}});
}

void XMLConfig::setRibbonSensorOffset(std::uint8_t offset) {
  stage("RibbonSensor", {{"ribbon_sensor_offset", offset}});
}

void XMLConfig::setFilmOffsets(std::int32_t printX, std::int32_t printY, std::int32_t transferStart,
                               std::int32_t endRollTransfer, std::int32_t extraTakeUpMove) {
  stage("FilmOffsets", {{"film_print_x_offset", printX},
                        {"film_print_y_offset", printY},
                        {"film_transfer_start_offset", transferStart},
                        {"film_end_roll_transfer_offset", endRollTransfer},
                        {"film_extra_transfer_takeup_move", extraTakeUpMove}});
}

void XMLConfig::setCardOffsets(std::int32_t centerX, std::int32_t centerY,
                               std::int32_t transferStartY, std::int32_t transferEndY,
                               std::int32_t transferRollY) {
  stage("CardOffsets", {{"card_center_x_offset", centerX},
                        {"card_center_y_offset", centerY},
                        {"card_transfer_start_y_offset", transferStartY},
                        {"card_transfer_end_y_offset", transferEndY},
                        {"card_transfer_roll_y_offset", transferRollY}});
}

void XMLConfig::setFlipperSensorOffset(std::int32_t offset) {
  stage("FlipperSensor", {{"flipper_sensor_offset", offset}});
}

void XMLConfig::setPlatenTempOffset(std::int16_t offset) {
  stage("PlatenTemp", {{"platen_temp_offset", offset}});
}

void XMLConfig::setPrintSpeedAdjust(double adjustment) {
  stage("PrintSpeed", {{"print_speed_adjust", speed(adjustment)}});
}

void XMLConfig::setColorSpecificSpeedAdjust(double y, double m, double c) {
  stage("ColorSpeeds", {{"y", speed(y)}, {"m", speed(m)}, {"c", speed(c)}});
}

void XMLConfig::setColorSpecificXOffset(std::int32_t y, std::int32_t m, std::int32_t c) {
  stage("ColorOffsets", {{"y", y}, {"m", m}, {"c", c}});
}

void XMLConfig::setTransferType(std::string_view type) {
  stage("TransferType", {{"transfer_type", unlessEmpty(type)}});
}

void XMLConfig::setTransferTempOffsets(const RollerValues<std::uint8_t>& temperatures,
                                       const RollerValues<std::int32_t>& offsets) {
  stage("TransferTemps", {{"top_single", temperatures.topSingle},
                          {"bot_single", temperatures.bottomSingle},
                          {"top_double", temperatures.topDouble},
                          {"bot_double", temperatures.bottomDouble},
                          {"top_single_offset", offsets.topSingle},
                          {"bot_single_offset", offsets.bottomSingle},
                          {"top_double_offset", offsets.topDouble},
                          {"bot_double_offset", offsets.bottomDouble}});
}

void XMLConfig::setTransferTempCal(std::int32_t top, std::int32_t bottom) {
  stage("TransferTempCal", {{"top_temp_cal", top}, {"bot_temp_cal", bottom}});
}

void XMLConfig::setTransferTempTilt(std::int32_t top, std::int32_t bottom) {
  stage("TransferTempTilt", {{"top_temp_tilt", top}, {"bot_temp_tilt", bottom}});
}

void XMLConfig::setTransferSpeeds(double inputSingle, double outputSingle, double inputDouble,
                                  double outputDouble) {
  stage("TransferSpeeds", {{"input_single", speed(inputSingle)},
                           {"output_single", speed(outputSingle)},
                           {"input_double", speed(inputDouble)},
                           {"output_double", speed(outputDouble)}});
}

void XMLConfig::setLaminationSpeedOffsets(std::int32_t lamination, std::int32_t passThrough) {
  stage("LaminationSpeeds", {{"speed_adjust", lamination}, {"passthru_speed_adj", passThrough}});
}

void XMLConfig::setLaminatorOffsets(std::int32_t patchLength, std::int32_t coarseXOffset) {
  stage("LaminatorOffsets",
        {{"patch_length_adj", patchLength}, {"coarse_x_offset", coarseXOffset}});
}

void XMLConfig::setTopLaminateOffsets(std::int32_t fineXOffset, std::int32_t temperature) {
  stage("TopLaminate", {{"top_x_adj_fine_offset", fineXOffset}, {"top_temp_adjust", temperature}});
}

void XMLConfig::setBottomLaminateOffsets(std::int32_t fineXOffset, std::int32_t temperature) {
  stage("BottomLaminate",
        {{"bot_x_adj_fine_offset", fineXOffset}, {"bot_temp_adjust", temperature}});
}

}  // namespace tavrin
