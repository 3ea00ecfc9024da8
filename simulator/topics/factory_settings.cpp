#include "simulator/topics/factory_settings.h"

#include <ranges>

#include "simulator/xml.h"

namespace simulator {
namespace {

struct Setting {
  std::string_view group;
  std::string_view names;  // divided by blanks
  const char* value;
  const char* min = nullptr;
  const char* max = nullptr;
};

constexpr std::string_view kPanels =
    "yellow magenta cyan k-resin_front k-resin_back k-dye overlay uv_front uv_back inhibit helper";

constexpr Setting kEveryPrinter[] = {
    {"ethernet", "snmp dhcp", "enabled"},
    {"ethernet", "ip_address", "192.0.2.50"},
    {"ethernet", "subnet_mask", "255.255.255.0"},
    {"ethernet", "gateway", "192.0.2.254"},
    {"wireless", "snmp dhcp radio", "enabled"},
    {"wireless", "ip_address", "198.51.100.50"},
    {"wireless", "subnet_mask", "255.255.255.0"},
    {"wireless", "gateway", "198.51.100.254"},
    {"wireless", "security", "open"},
    {"wireless", "crypto", "none"},
    {"wireless", "ssid", "Badges"},
    {"wireless", "bssid", "02:00:5E:10:00:FE"},
    {"wireless", "key", ""},
    {"wireless", "channel", "6"},
    {"wireless", "country", "US"},
    {"usb_timeout", "read", "5", "1", "60"},
    {"usb_timeout", "write", "6", "2", "90"},
    {"", "usb_speed", "high"},
    {"ocp_language", "type", "0"},
    {"ocp_language", "name", "English"},
    {"", "standby_timeout", "60"},
    {"", "error_control", "high"},
    {"imaging_parameters", "printhead_resistance", "3000", "2400", "3600"},
    {"imaging_parameters/mfg_power_adjustments", kPanels, "120", "0", "255"},
    {"imaging_parameters/user_power_adjustments", kPanels, "128", "10", "240"},
    {"ribbon_motor_parameters/takeup_motor", "S0 K0 Kb Ka M0 Mb Ma", "1.5000", "-99.5", "99.5"},
    {"", "ribbon_sensor_offset", "20", "0", "100"},
    {"mech_adjustments",
     "card_center_x_offset card_center_y_offset flipper_sensor_offset platen_temp_offset", "0",
     "-50", "50"},
    {"mech_adjustments", "card_mag_x_offset", "3", "-100", "100"},
    {"mech_adjustments", "card_smart_card_x_offset", "-4", "-120", "120"},
    {"mech_adjustments", "card_smart_card_mifare_x_offset", "5", "-140", "140"},
    {"mech_adjustments", "print_speed_adjust mag_encode_speed_adjust", "0.00", "-2.5", "2.5"},
    {"mech_adjustments/color_specific_speed_adjust", "y m c", "0.00", "-1.5", "1.5"},
    {"mech_adjustments/color_specific_x_offset", "y m c", "0", "-10", "10"},
    {"", "lcd_contrast", "40", "20", "60"},
    {"cleaning_thresholds", "pre_warning", "50", "0", "500"},
    {"lamination/laminate_common", "patch_length_adj", "1", "-20", "20"},
    {"lamination/laminate_common", "coarse_x_offset", "2", "-30", "30"},
    {"lamination/laminate_common", "speed_adjust", "3", "-40", "40"},
    {"lamination/laminate_common", "passthru_speed_adj", "4", "-50", "50"},
    {"lamination/top_laminate/laminate_control", "top_x_adj_fine_offset", "5", "-15", "15"},
    {"lamination/top_laminate/laminate_control", "top_temp_adjust", "6", "-25", "25"},
    {"lamination/bottom_laminate/laminate_control", "bot_x_adj_fine_offset", "7", "-16", "16"},
    {"lamination/bottom_laminate/laminate_control", "bot_temp_adjust", "8", "-26", "26"},
    {"mag_start_sentinel_corrections", "track1 track2 track3", "0", "-60", "60"},
    {"clock", "month", "1", "1", "12"},
    {"clock", "day", "1", "1", "31"},
    {"clock", "year", "2020", "2000", "2099"},
    {"clock", "hour", "0", "0", "23"},
    {"clock", "minute", "0", "0", "59"},
    {"cal_luts", "active_lut", "0", "0", "2"},
    {"", "mag_verification_threshold", "30", "5", "100"},
};

constexpr Setting kRetransferPrinters[] = {
    {"mech_adjustments",
     "film_print_x_offset film_print_y_offset film_transfer_start_offset "
     "film_end_roll_transfer_offset film_extra_transfer_takeup_move card_transfer_start_y_offset "
     "card_transfer_end_y_offset card_transfer_roll_y_offset",
     "0", "-80", "80"},
    {"transfer_settings", "transfer_type", "dual"},
    {"transfer_settings/transfer_temps", "top_single bot_single top_double bot_double", "170",
     "100", "200"},
    {"transfer_settings/transfer_temps",
     "top_single_offset bot_single_offset top_double_offset bot_double_offset", "0", "-20", "20"},
    {"transfer_settings/transfer_temps", "top_temp_cal bot_temp_cal top_temp_tilt bot_temp_tilt",
     "0", "-10", "10"},
    {"transfer_settings/transfer_speeds", "input_single output_single input_double output_double",
     "1.50", "0.5", "3.0"},
};

constexpr Setting kRollerCleaning[] = {
    {"cleaning_thresholds", "x_direction_card_path", "5000", "100", "10000"},
    {"cleaning_thresholds", "y_direction_card_path", "6000", "200", "12000"},
    {"cleaning_thresholds", "transfer_rollers", "20000", "300", "30000"},
};

constexpr Setting kAlcoholCleaning[] = {
    {"cleaning_thresholds", "alcohol_card_cleaning", "500", "100", "5000"},
};

// Below each of the two custom cards.
constexpr Setting kCustomCard[] = {
    {"information", "pelko_part_number", ""},
    {"information", "thickness", "30"},
    {"information", "mag_stripe contact_encode non_contact_encode", "no"},
    {"information", "coercivity", "high"},
    {"transfer_temps", "top_single bot_single top_double bot_double", "170"},
    {"transfer_speeds", "input_single output_single input_double output_double", "1.50"},
    {"laminator_adjustments", "top_temp_adjust bot_temp_adjust speed_adjust", "0"},
    {"", "cal_table", "0"},
};

std::vector<std::string> split(std::string_view text, char divider) {
  std::vector<std::string> words;
  for (const auto word : std::views::split(text, divider)) {
    words.emplace_back(word.begin(), word.end());
  }
  return words;
}

void add(pugi::xml_node root, std::span<const Setting> settings) {
  for (const Setting& setting : settings) {
    pugi::xml_node group = root;
    for (const std::string& name : split(setting.group, '/')) {
      const pugi::xml_node existing = group.child(name.c_str());
      group = existing ? existing : group.append_child(name.c_str());
    }
    for (const std::string& name : split(setting.names, ' ')) {
      pugi::xml_node element = group.append_child(name.c_str());
      element.text() = setting.value;
      if (!setting.min) continue;
      element.append_attribute("min") = setting.min;
      element.append_attribute("max") = setting.max;
    }
  }
}

}  // namespace

void loadFactorySettings(Family family, Configuration& configuration) {
  configuration.tree.reset();
  pugi::xml_node root = configuration.tree.append_child("configuration");
  add(root, kEveryPrinter);
  if (isRetransfer(family)) add(root, kRetransferPrinters);
  add(root, family == Family::Kv ? std::span<const Setting>(kAlcoholCleaning) : kRollerCleaning);

  const Element cards(root.append_child("cards"));
  for (const int number : {1, 2}) {
    Element(root.child("cal_luts"))
        .group("cal_lut")
        .add("type", number)
        .add("default_name", fmt::format("LUT{}", number))
        .add("current_name", fmt::format("Table {}", number));
    const Element card = cards.group("card");
    card.group("information")
        .add("type", 100 + number)
        .add("description", fmt::format("Custom {}", number));
    add(card.node(), kCustomCard);
  }
}

}  // namespace simulator
