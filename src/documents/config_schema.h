// The layout of the configuration document: each group of settings, in the document's order, with
// the section that its elements go into.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <string_view>

namespace tavrin {

struct SchemaRow {
  std::string_view group;
  std::string_view section;  // a path below the root
};

inline constexpr SchemaRow kConfigSchema[] = {
    {"Ethernet", "ethernet"},
    {"Wireless", "wireless"},
    {"UsbReadTimeout", "usb_timeout"},
    {"UsbWriteTimeout", "usb_timeout"},
    {"UsbSpeed", ""},
    {"Language", "ocp_language"},
    {"Standby", ""},
    {"ErrorControl", ""},
    {"HeadResistance", "imaging_parameters"},
    {"MfgPower", "imaging_parameters/mfg_power_adjustments"},
    {"UserPower", "imaging_parameters/user_power_adjustments"},
    {"RibbonMotor", "ribbon_motor_parameters/takeup_motor"},
    {"RibbonSensor", ""},
    {"FilmOffsets", "mech_adjustments"},
    {"CardOffsets", "mech_adjustments"},
    {"EncoderOffsets", "mech_adjustments"},
    {"MifareOffset", "mech_adjustments"},
    {"FlipperSensor", "mech_adjustments"},
    {"PlatenTemp", "mech_adjustments"},
    {"PrintSpeed", "mech_adjustments"},
    {"MagEncodeSpeed", "mech_adjustments"},
    {"ColorSpeeds", "mech_adjustments/color_specific_speed_adjust"},
    {"ColorOffsets", "mech_adjustments/color_specific_x_offset"},
    {"TransferType", "transfer_settings"},
    {"TransferTemps", "transfer_settings/transfer_temps"},
    {"TransferTempCal", "transfer_settings/transfer_temps"},
    {"TransferTempTilt", "transfer_settings/transfer_temps"},
    {"TransferSpeeds", "transfer_settings/transfer_speeds"},
    {"LcdContrast", ""},
    {"CleaningIntervals", "cleaning_thresholds"},
    {"CleanWarning", "cleaning_thresholds"},
    {"LaminatorOffsets", "lamination/laminate_common"},
    {"LaminationSpeeds", "lamination/laminate_common"},
    {"TopLaminate", "lamination/top_laminate/laminate_control"},
    {"BottomLaminate", "lamination/bottom_laminate/laminate_control"},
    {"Sentinel1", "mag_start_sentinel_corrections"},
    {"Sentinel2", "mag_start_sentinel_corrections"},
    {"Sentinel3", "mag_start_sentinel_corrections"},
    {"Clock", "clock"},
    {"ActiveLut", ""},
    {"MagVerification", ""},
};

// A group's place in the schema, found while compiling: a name that isn't there doesn't compile.
struct SettingGroup {
  consteval SettingGroup(const char* name)
      : row(std::ranges::find(kConfigSchema, std::string_view(name), &SchemaRow::group) -
            kConfigSchema) {
    if (row == std::size(kConfigSchema)) throw std::invalid_argument(name);
  }

  std::size_t row;
};

}  // namespace tavrin
