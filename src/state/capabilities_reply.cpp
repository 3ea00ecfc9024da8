#include "documents/xml_job_control.h"
#include "state/xml_parser.h"
#include "state/xml_reader.h"

namespace tavrin::XMLParser {
namespace {

using namespace xml;

// A child of another name takes an entry too, which stays empty.
void readInterfaces(Element list, std::vector<SoftwareInterface>& entries) {
  entries.clear();
  for (const Element child : list.children()) {
    if (entries.size() == CapabilitiesVariables::kMaxInterfaces) break;
    SoftwareInterface& entry = entries.emplace_back();
    if (child.name() != "software_interface") continue;
    child.walk({
        {"protocol", value(entry.protocol)},
        {"transport", value(entry.transport)},
        {"port", value(entry.port)},
    });
  }
}

}  // namespace

void parseCapabilities(std::string_view reply, CapabilitiesVariables& capabilities,
                       XMLJobControl& jobControl, Error& error) {
  const auto readPort = [&](std::string_view type) {
    if (contains(type, "wifi")) capabilities.wifiAvailable = true;
  };
  const auto readPrintSystem = [&](std::string_view text) {
    capabilities.printSystem = text;
    capabilities.retransfer = text == "retransfer";
  };
  // Two elements speak of a contact encoder. For the builder the later one decides.
  const auto contact = [&](bool& target) {
    return onText([&](std::string_view text) {
      target = text == "yes";
      jobControl.setContactEncoderAvailable(target);
    });
  };
  // Any text counts as an encoder, even "none".
  const auto readContactless = [&](std::string_view text) {
    capabilities.contactlessEncoder = text;
    jobControl.setContactlessEncoderAvailable(true);
  };

  read(reply, "/capabilities", error, [&](Element root) {
    root.walk({
        {"device_ports/device_port/type", onText(readPort)},
        {"software_interfaces", [&](Element list) { readInterfaces(list, capabilities.intData); }},
        {"security/passkey_protection",
         choice(capabilities.passkeyProtection, {{"no", false}}, true)},
        {"security/encryption_algorithm", value(capabilities.encryptionAlgorithm)},
        {"memory/ram", value(capabilities.ramSize)},
        {"memory/flash", value(capabilities.flashSize)},
        {"print_system", onText(readPrintSystem)},
        {"print_type", flag(capabilities.dualSidedPrint, "2_side")},
        {"laminator", flag(capabilities.hasLaminator, "present")},
        {"laminator_type", flag(capabilities.twoSidedLaminator, "2_side")},
        {"media_path/atm", flag(capabilities.atmSlot, "yes")},
        {"media_path/magazine_capacity", value(capabilities.magazineCapacity)},
        {"mag_encoder", value(capabilities.magEncoder)},
        {"mag_stripe", value(capabilities.magStripe)},
        {"internal_encoder/comms_channel", value(capabilities.commsChannel)},
        {"internal_encoder/contact_encoding", contact(capabilities.contactEncoding)},
        {"internal_encoder/contactless_encoder", onText(readContactless)},
        {"contact_station", contact(capabilities.contactStation)},
        {"barcodes", [&](Element) { capabilities.hasBarcode = true; }},
    });
  });
}

}  // namespace tavrin::XMLParser
