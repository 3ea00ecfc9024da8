// XMLConfig: device control, the operator panel, and the documents that describe the printer.
#include <fmt/core.h>

#include <utility>

#include "documents/xml_config.h"

namespace tavrin {
namespace {

// A command that is not known leaves the root empty.
void addDeviceCommand(XmlElement& root, DeviceCommand command, std::string_view value,
                      std::int32_t iterations) {
  switch (command) {
    case DeviceCommand::Transport: root.add("transport").setText(value); break;
    case DeviceCommand::CalibrateBothLaminates:
    case DeviceCommand::CalibrateTopLaminate:
    case DeviceCommand::CalibrateBottomLaminate:
      root.add("laminator").addAttributes({{"spool", value}}).setText("scal");
      break;
    case DeviceCommand::RestoreLaminator:
    case DeviceCommand::SaveLaminator: root.add("laminator").setText(value); break;
    case DeviceCommand::Clean: root.add("clean").setText(value); break;
    case DeviceCommand::Radio:
      root.add("radio")
          .addAttributes({{"iterations", onlyIf(iterations != 0, iterations)}})
          .setText(value);
      break;
    case DeviceCommand::ClearRejectBin: root.add("reject_bin").setText("clear"); break;
    case DeviceCommand::LoadLaminator: root.add("laminator").setText("read"); break;
  }
}

struct CardRow {
  std::string_view path;
  std::string CardInformation::* field;
};

constexpr CardRow kCardRows[] = {
    {"information/type", &CardInformation::type},
    {"information/pelko_part_number", &CardInformation::pelkoPartNumber},
    {"information/description", &CardInformation::description},
    {"information/thickness", &CardInformation::thickness},
    {"information/mag_stripe", &CardInformation::magStripe},
    {"information/coercivity", &CardInformation::coercivity},
    {"information/contact_encode", &CardInformation::contactEncode},
    {"information/non_contact_encode", &CardInformation::nonContactEncode},
    {"transfer_temps/top_single", &CardInformation::topSingle},
    {"transfer_temps/bot_single", &CardInformation::botSingle},
    {"transfer_temps/top_double", &CardInformation::topDouble},
    {"transfer_temps/bot_double", &CardInformation::botDouble},
    {"transfer_speeds/input_single", &CardInformation::inputSingle},
    {"transfer_speeds/output_single", &CardInformation::outputSingle},
    {"transfer_speeds/input_double", &CardInformation::inputDouble},
    {"transfer_speeds/output_double", &CardInformation::outputDouble},
    {"laminator_adjustments/top_temp_adjust", &CardInformation::topTempAdjust},
    {"laminator_adjustments/bot_temp_adjust", &CardInformation::botTempAdjust},
    {"laminator_adjustments/speed_adjust", &CardInformation::speedAdjust},
    {"cal_table", &CardInformation::calTable},
};

// Serials are written as signed numbers.
XmlValue serialValue(std::optional<std::uint32_t> serial) {
  return serial ? XmlValue(static_cast<std::int32_t>(*serial)) : XmlValue();
}

}  // namespace

std::string XMLConfig::BuildDeviceCntrlCmd(DeviceCommand command, std::string_view value,
                                           std::int32_t iterations) {
  return writeDocument("device_control", [&](XmlElement& root) {
    addDeviceCommand(root, command, value, iterations);
  });
}

void XMLConfig::addOCPLine(DisplayInfo line) {
  if (mOcpInfo.size() < kMaxOCPLines) mOcpInfo.push_back(std::move(line));
}

std::string XMLConfig::BuildDisplayMsg(bool lock, bool refresh) const {
  const auto fill = [&](XmlElement& root) {
    XmlElement& ocp = root.add("ocp").addAttributes({{"lock", lock}, {"refresh", refresh}});
    for (const DisplayInfo& info : mOcpInfo) {
      ocp.add("text").setText(info.text).addAttributes({{"line", info.line},
                                                        {"reverse", info.reverse},
                                                        {"underline", info.underline},
                                                        {"double", info.doubleSize},
                                                        {"toggle", info.toggle}});
    }
  };
  return writeDocument("display_message", fill, mEncoding);
}

std::string XMLConfig::BuildButtonSelect(OCPButton button) const {
  const auto fill = [&](XmlElement& root) {
    root.add("ocp").add("button").setText(static_cast<std::int32_t>(button));
  };
  return writeDocument("display_message", fill, mEncoding);
}

std::string XMLConfig::BuildCardInfoXmlDoc() const {
  return writeDocument("configuration", [this](XmlElement& root) {
    XmlElement& card = root.add("card");
    for (const auto& [path, field] : kCardRows) {
      card.findOrAdd(path).setText(unlessEmpty(mCardInfo.*field));
    }
  });
}

std::string XMLConfig::BuildPrinterID(const PrinterIdParams& params) {
  return writeDocument("printer_id", [&](XmlElement& root) {
    const std::string mediaAuthCfg = fmt::format("0x{}", params.mediaAuthCfg);
    root.addLeaves({{"vendor", unlessEmpty(params.vendor)},
                    {"printer_model", unlessEmpty(params.model)},
                    {"printer_serial", serialValue(params.printerSerial)},
                    {"laminator_serial", serialValue(params.laminatorSerial)},
                    {"printhead_serial", unlessEmpty(params.printheadSerial)},
                    {"physical_address", unlessEmpty(params.physicalAddress)},
                    {"oem_country", unlessEmpty(params.oemCountry)},
                    {"media_auth_cfg", onlyIf(!params.mediaAuthCfg.empty(), mediaAuthCfg)},
                    {"eeprom_locked", onlyIf(params.eepromLocked, "yes")}});
  });
}

std::string XMLConfig::BuildServiceCode(std::string_view code, std::string_view year,
                                        std::string_view month, std::string_view day) {
  return writeDocument("service", [&](XmlElement& root) {
    root.addLeaves({{"code", code}, {"year", year}, {"month", month}, {"day", day}});
  });
}

}  // namespace tavrin
