#include <algorithm>
#include <limits>

#include "state/xml_parser.h"
#include "state/xml_reader.h"

namespace tavrin::XMLParser {
namespace {

using namespace xml;
using std::chrono::milliseconds;
using std::chrono::seconds;

// Some groups are read for their values by one parser and for their limits by another. The type of
// the target says which.
template <class T>
Reader field(T& target) {
  return value(target);
}

template <class T>
Reader field(Limits<T>& target) {
  return limits(target);
}

template <class T>
Reader panels(PerPanel<T>& target) {
  return group({
      {"yellow", field(target.yellow)},
      {"magenta", field(target.magenta)},
      {"cyan", field(target.cyan)},
      {"k-resin_front", field(target.kResinFront)},
      {"k-resin_back", field(target.kResinBack)},
      {"k-dye", field(target.kDye)},
      {"overlay", field(target.overlay)},
      {"uv_front", field(target.uvFront)},
      {"uv_back", field(target.uvBack)},
      {"inhibit", field(target.inhibit)},
      {"helper", field(target.helper)},
  });
}

template <class T>
Reader rollerOffsets(PerRoller<T>& target) {
  return group({
      {"top_single_offset", field(target.topSingle)},
      {"bot_single_offset", field(target.bottomSingle)},
      {"top_double_offset", field(target.topDouble)},
      {"bot_double_offset", field(target.bottomDouble)},
  });
}

template <class Clock>
Reader clockFields(Clock& target) {
  return group({
      {"month", field(target.month)},
      {"day", field(target.day)},
      {"year", field(target.year)},
      {"hour", field(target.hour)},
      {"minute", field(target.minute)},
  });
}

template <class T>
Reader colors(ManufacturingLimits::PerColor<T>& target) {
  return group({{"y", limits(target.y)}, {"m", limits(target.m)}, {"c", limits(target.c)}});
}

Reader usbTimeout(std::int32_t& target, Limits<>& targetLimits,
                  std::optional<milliseconds>& streamTimeout) {
  return ifContent([&](Element element) {
    setting(target, targetLimits)(element);
    constexpr milliseconds kLongest(std::numeric_limits<std::int32_t>::max());
    streamTimeout = std::clamp<milliseconds>(seconds(target) + seconds(1),
                                             streamTimeout.value_or(milliseconds(0)), kLongest);
  });
}

// Callers know five time-outs; the printer's is rounded up to the next of them.
Reader standbyTimeout(std::int32_t& target) {
  return onText([&target](std::string_view text) {
    const std::int32_t minutes = toInt(text);
    if (minutes < 0) return;
    target = 480;
    for (const std::int32_t step : {120, 60, 30, 0}) {
      if (minutes <= step) target = step;
    }
  });
}

Reader cleaningThresholds(ConfigurationVariables& config) {
  if (config.isDunmir) {
    return group({
        {"alcohol_card_cleaning", setting(config.feederPathInterval)},
        {"pre_warning", setting(config.cleanWarningThreshold)},
    });
  }
  return group({
      {"x_direction_card_path", setting(config.feederPathInterval)},
      {"y_direction_card_path", setting(config.atmPathInterval)},
      {"transfer_rollers", setting(config.transferPathInterval)},
      {"pre_warning", setting(config.cleanWarningThreshold)},
  });
}

Reader lamination(ConfigurationVariables& config) {
  return group({
      {"laminate_common/patch_length_adj", setting(config.patchLengthOffset)},
      {"laminate_common/coarse_x_offset", setting(config.coarseXOffset)},
      {"laminate_common/speed_adjust", setting(config.laminationSpeedOffset)},
      {"laminate_common/passthru_speed_adj", setting(config.passthruSpeedOffset)},
      {"top_laminate/laminate_control/top_x_adj_fine_offset", setting(config.topXOffset)},
      {"top_laminate/laminate_control/top_temp_adjust", setting(config.topTempOffset)},
      {"bottom_laminate/laminate_control/bot_x_adj_fine_offset", setting(config.bottomXOffset)},
      {"bottom_laminate/laminate_control/bot_temp_adjust", setting(config.bottomTempOffset)},
  });
}

void readCalibrationTables(Element tables, ConfigurationVariables& config) {
  std::size_t count = 0;
  const auto readTable = [&](Element table) {
    if (count == config.calLUTEntries.size()) return;
    CalLUTEntry& entry = config.calLUTEntries[count++];
    table.walk({
        {"type", value(entry.type)},
        {"default_name", value(entry.defaultName)},
        {"current_name", value(entry.currentName)},
    });
  };
  const auto readActive = [&](Element active) {
    config.activeLUT.value = convert<std::uint8_t>(active.text());
    limits(config.activeLUT)(active);
  };
  tables.walk({{"cal_lut", readTable}, {"active_lut", readActive}});
}

Reader takeupMotor(ManufacturingLimits::TakeupMotor& motor) {
  return group({
      {"S0", limits(motor.s0)},
      {"K0", limits(motor.k0)},
      {"Kb", limits(motor.kb)},
      {"Ka", limits(motor.ka)},
      {"M0", limits(motor.m0)},
      {"Mb", limits(motor.mb)},
      {"Ma", limits(motor.ma)},
  });
}

Reader mechanicalAdjustments(ManufacturingLimits& mfg) {
  return group({
      {"film_print_x_offset", limits(mfg.filmPrintXOffset)},
      {"film_print_y_offset", limits(mfg.filmPrintYOffset)},
      {"film_transfer_start_offset", limits(mfg.filmTransferStartOffset)},
      {"card_center_x_offset", limits(mfg.cardCenterXOffset)},
      {"card_center_y_offset", limits(mfg.cardCenterYOffset)},
      {"card_transfer_start_y_offset", limits(mfg.cardTransferStartYOffset)},
      {"card_transfer_end_y_offset", limits(mfg.cardTransferEndYOffset)},
      {"card_transfer_roll_y_offset", limits(mfg.cardTransferRollYOffset)},
      {"film_end_roll_transfer_offset", limits(mfg.filmEndRollTransferOffset)},
      {"film_extra_transfer_takeup_move", limits(mfg.filmExtraTransferTakeupMove)},
      {"flipper_sensor_offset", limits(mfg.flipperSensorOffset)},
      {"platen_temp_offset", limits(mfg.platenTempOffset)},
      {"print_speed_adjust", limits(mfg.printSpeedAdjust)},
      {"mag_encode_speed_adjust", limits(mfg.magEncodeSpeedAdjust)},
      {"color_specific_speed_adjust", colors(mfg.colorSpeedAdjust)},
      {"color_specific_x_offset", colors(mfg.colorXOffset)},
  });
}

Reader transferSettings(ManufacturingLimits& mfg) {
  return group({
      {"transfer_temps/top_single", limits(mfg.transferTemps.topSingle)},
      {"transfer_temps/bot_single", limits(mfg.transferTemps.bottomSingle)},
      {"transfer_temps/top_double", limits(mfg.transferTemps.topDouble)},
      {"transfer_temps/bot_double", limits(mfg.transferTemps.bottomDouble)},
      {"transfer_temps/top_temp_cal", limits(mfg.topTempCal)},
      {"transfer_temps/bot_temp_cal", limits(mfg.botTempCal)},
      {"transfer_temps/top_temp_tilt", limits(mfg.topTempTilt)},
      {"transfer_temps/bot_temp_tilt", limits(mfg.botTempTilt)},
      {"transfer_speeds/input_single", limits(mfg.inputSingleSpeed)},
      {"transfer_speeds/output_single", limits(mfg.outputSingleSpeed)},
      {"transfer_speeds/input_double", limits(mfg.inputDoubleSpeed)},
      {"transfer_speeds/output_double", limits(mfg.outputDoubleSpeed)},
  });
}

}  // namespace

UsbTimeouts parseConfiguration(std::string_view reply, ConfigurationVariables& config,
                               Error& error) {
  return readAt<UsbTimeouts>(reply, "/configuration", error, [&](Element root, auto& stream) {
    const auto readSnmp = [&](Element snmp) {
      config.ethernetSnmpEnabled = snmp.text() == "enabled";
    };
    const auto readClock = [&](Element clock) {
      clockFields(config.clock)(clock);
      config.clockSupported = true;
    };
    root.walk({
        {"ethernet/snmp", readSnmp},
        {"usb_timeout/read",
         usbTimeout(config.usbReadTimeout, config.usbReadTimeoutLimits, stream.read)},
        {"usb_timeout/write",
         usbTimeout(config.usbWriteTimeout, config.usbWriteTimeoutLimits, stream.write)},
        {"usb_speed",
         choice(config.usbSpeed, {{"full", USBSpeed::FullSpeed}}, USBSpeed::HighSpeed)},
        {"ocp_language/name", value(config.ocpLanguage)},
        {"error_control",
         choice(config.errorControlLevel,
                {{"high", ErrorControlLevel::High}, {"med", ErrorControlLevel::Medium}},
                ErrorControlLevel::None)},
        {"standby_timeout", standbyTimeout(config.standbyTimeout)},
        {"imaging_parameters/printhead_resistance", limits(config.headResistance)},
        {"imaging_parameters/user_power_adjustments", panels(config.userPower)},
        {"transfer_settings/transfer_type",
         choice(config.transferType, {{"dual", TransferType::DualSided}},
                TransferType::SingleSided)},
        {"transfer_settings/transfer_temps", rollerOffsets(config.transferTempOffsets)},
        {"lcd_contrast", setting(config.lcdContrast)},
        {"cleaning_thresholds", cleaningThresholds(config)},
        {"lamination", lamination(config)},
        {"cal_luts", [&](Element tables) { readCalibrationTables(tables, config); }},
        {"mag_start_sentinel_corrections/track1", setting(config.magStartSentinelOffset[0])},
        {"mag_start_sentinel_corrections/track2", setting(config.magStartSentinelOffset[1])},
        {"mag_start_sentinel_corrections/track3", setting(config.magStartSentinelOffset[2])},
        {"clock", readClock},
        {"mech_adjustments/card_mag_x_offset", limits(config.magOffset)},
        {"mech_adjustments/card_smart_card_x_offset", limits(config.smartCardOffset)},
        {"mech_adjustments/card_smart_card_mifare_x_offset", limits(config.mifareOffset)},
        {"mag_verification_threshold", setting(config.magVerificationThreshold)},
    });
  });
}

void parseMfgConfiguration(std::string_view reply, ConfigurationVariables& config, Error& error) {
  ManufacturingLimits& mfg = config.manufacturing;
  read(reply, "/configuration", error, [&](Element root) {
    root.walk({
        {"imaging_parameters/mfg_power_adjustments", panels(mfg.power)},
        {"ribbon_motor_parameters/takeup_motor", takeupMotor(mfg.takeupMotor)},
        {"ribbon_sensor_offset", limits(mfg.ribbonSensorOffset)},
        {"mech_adjustments", mechanicalAdjustments(mfg)},
        {"transfer_settings", transferSettings(mfg)},
    });
  });
}

void parseWirelessConfig(std::string_view reply, ConfigurationVariables& config, Error& error) {
  WirelessData& wireless = config.wireless;
  read(reply, "/configuration/wireless", error, [&](Element section) {
    section.walk({
        {"snmp", flag(wireless.snmpEnabled, "enabled")},
        {"dhcp", flag(wireless.dhcpEnabled, "enabled")},
        {"radio", flag(wireless.radioEnabled, "enabled")},
        {"ip_address", value(wireless.ipAddress)},
        {"subnet_mask", value(wireless.subnetMask)},
        {"gateway", value(wireless.gateway)},
        {"security", value(wireless.security)},
        {"crypto", value(wireless.crypto)},
        {"ssid", value(wireless.ssid)},
        {"bssid", value(wireless.bssid)},
        {"channel", value(wireless.channel)},
        {"country", value(wireless.country)},
    });
  });
}

EncoderOffsets parseEncoderOffsets(std::string_view reply, Error& error) {
  return readAt<EncoderOffsets>(reply, "/configuration/mech_adjustments", error,
                                [](Element section, auto& offsets) {
                                  section.walk({
                                      {"card_mag_x_offset", value(offsets.mag)},
                                      {"card_smart_card_x_offset", value(offsets.smartCard)},
                                  });
                                });
}

std::optional<std::int32_t> parseMifareEncoderOffset(std::string_view reply, Error& error) {
  return readAt<std::optional<std::int32_t>>(
      reply, "/configuration/mech_adjustments", error, [](Element section, auto& offset) {
        section.walk({{"card_smart_card_mifare_x_offset", value(offset)}});
      });
}

ClockTime parseClock(std::string_view reply, Error& error) {
  return readAt<ClockTime>(reply, "/configuration/clock", error,
                           [](Element section, auto& time) { clockFields(time)(section); });
}

PanelPowerLevels parsePowerAdjustments(std::string_view reply, PowerSet set, Error& error) {
  const std::string_view path = set == PowerSet::Manufacturing
                                    ? "/configuration/imaging_parameters/mfg_power_adjustments"
                                    : "/configuration/imaging_parameters/user_power_adjustments";
  return readAt<PanelPowerLevels>(reply, path, error,
                                  [](Element section, auto& levels) { panels(levels)(section); });
}

TransferTempOffsets parseTransferTempOffsets(std::string_view reply, Error& error) {
  return readAt<TransferTempOffsets>(
      reply, "/configuration/transfer_settings/transfer_temps", error,
      [](Element section, auto& offsets) { rollerOffsets(offsets)(section); });
}

std::int32_t parseHeadResistance(std::string_view reply, Error& error) {
  return readNumber(reply, "/configuration/imaging_parameters/printhead_resistance", error);
}

NetworkParamsRecord parseNetworkParams(std::string_view reply, Error& error) {
  return readAt<NetworkParamsRecord>(reply, "/configuration", error,
                                     [](Element root, auto& params) {
                                       readIfPresent(root, "physical_address", params.macAddress);
                                       root.at("ethernet")
                                           .walk({
                                               {"dhcp", flag(params.dhcpEnabled, "enabled")},
                                               {"ip_address", value(params.ipAddress)},
                                               {"subnet_mask", value(params.subnetMask)},
                                               {"gateway", value(params.gateway)},
                                           });
                                     });
}

}  // namespace tavrin::XMLParser
