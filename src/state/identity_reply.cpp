#include "state/serial_number.h"
#include "state/xml_parser.h"
#include "state/xml_reader.h"

namespace tavrin::XMLParser {
namespace {

using namespace xml;

// Discovery has another rule, as a device id spells the model differently.
void raiseModelFlags(PrinterIdData& id) {
  const std::string& model = id.model;
  const bool celdra = model == "QLT Series 9";
  const bool dunmir = model == "KV100" || model == "KV150" || model == "KV300" || model == "KV350";
  id.isCeldra |= celdra;
  id.isAstrel |= celdra || model == "QLT Series 8";
  id.isDunmir |= dunmir;
  id.isBorvan |= dunmir || model == "QLT Series 7";
  id.isPrintFarm |= contains(model, "RDX");
}

}  // namespace

void parsePrinterId(std::string_view reply, ConfigurationVariables& config, EepromLock eepromLock,
                    Error& error) {
  read(reply, "/printer_id", error, [&](Element root) {
    bool lockReported = false;
    const auto readModel = [&](std::string_view text) {
      config.model = text;
      raiseModelFlags(config);
    };
    const auto readSerial = [&](std::string_view text) {
      config.serNum = decodeSerialNumber(text);
    };
    const auto readLock = [&](std::string_view text) {
      config.eepromLocked = text == "yes";
      lockReported = true;
    };
    root.walk({
        {"vendor", value(config.vendor)},
        {"printer_model", onText(readModel)},
        {"printer_serial", onText(readSerial)},
        {"physical_address", value(config.macAddress)},
        {"wireless_physical_address", value(config.wirelessMacAddress)},
        {"printhead_serial", value(config.printheadSerialNumber)},
        {"oem_country", value(config.printerOemCountry)},
        {"firmware_version", value(config.firmwareVersion)},
        {"hcb_fw_version", value(config.heaterVersion)},
        {"mab_fw_version", value(config.mediaVersion)},
        {"tavrin_version", value(config.familyVersion)},
        {"media_auth_cfg", value(config.mediaAuthConfig)},
        {"eeprom_locked", onText(readLock)},
    });
    if (eepromLock == EepromLock::Required && !lockReported) {
      throw Error(kComponent, ErrorId::XmlPathNotFound);
    }
  });
}

LaminatorInfo parseLaminatorInfo(std::string_view reply, Error& error) {
  LaminatorInfo info;
  read(reply, error, [&](Element document) {
    readIfPresent(document, "/printer_id/laminator_serial", info.serialNumber);
    readIfPresent(document, "/printer_id/laminator_fw_version", info.firmwareVersion);
    readIfPresent(document, "/printer_id/lam_mab_fw_version", info.mediaVersion);
    if (info.serialNumber) info.serialNumber = decodeSerialNumber(*info.serialNumber);
  });
  return info;
}

}  // namespace tavrin::XMLParser
