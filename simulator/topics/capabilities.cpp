/*
 * Builds the XML that tells a host what the printer is fitted with and which card types it knows.
 * reportCapabilities assembles one document from the printer's state with the help of
 * addInterfaces and addEncoders, leaving out some elements for parts that are absent.
 * reportCardTypes lists the types that capabilitiesOf sets up. Both put the finished text into the
 * exchange's reply.
 */
#include "simulator/topics/capabilities.h"

#include "simulator/dispatch.h"
#include "simulator/xml.h"

namespace simulator {
namespace {

const char* sides(bool both) { return both ? "2_side" : "1_side"; }

void addInterfaces(const Report& report, const State& state) {
  const Element ports = report.group("device_ports");
  ports.group("device_port").add("type", "usb");
  ports.group("device_port").add("type", "ethernet");
  if (state.capabilities.wireless) ports.group("device_port").add("type", "wifi");

  // The raw port comes from the agent's record, as does the one that SNMP reports, so that the two
  // agree.
  report.group("software_interfaces")
      .group("software_interface")
      .add("protocol", "tqx")
      .add("transport", "tcp")
      .add("port", state.agent.rawPort);
}

void addEncoders(const Report& report, const Capabilities& fitted) {
  report.add("mag_encoder", fitted.magEncoder)
      .add("mag_stripe", fitted.magStripe)
      .add("contact_station", yesOrNo(fitted.contactEncoder));
  // Without either kind of smart card encoder the group is left out, not reported as empty.
  if (!fitted.contactEncoder && fitted.contactlessEncoder.empty()) return;
  const Element encoder = report.group("internal_encoder")
                              .add("comms_channel", "usb")
                              .add("contact_encoding", yesOrNo(fitted.contactEncoder));
  if (!fitted.contactlessEncoder.empty()) {
    encoder.add("contactless_encoder", fitted.contactlessEncoder);
  }
}

}  // namespace

// A direct printer gets the default fittings and no card types. A retransfer printer differs only
// in its four types.
Capabilities capabilitiesOf(Family family) {
  if (!isRetransfer(family)) return {};
  return {
      .cardTypes = {
          {1, "PVC", ""}, {2, "PVC HiCo", "high"}, {3, "PVC LoCo", "low"}, {12, "Composite", ""}}};
}

void reportCapabilities(Exchange& exchange) {
  const State& state = exchange.state;
  const Capabilities& fitted = state.capabilities;
  const bool laminator = fitted.laminator != LaminatorType::None;

  const Report report("capabilities");
  addInterfaces(report, state);
  report.group("security").add("passkey_protection", "yes").add("encryption_algorithm", "aes");
  report.group("memory").add("ram", 64 << 20).add("flash", 16 << 20);
  report.add("print_system", isRetransfer(state.identity.family) ? "retransfer" : "direct")
      .add("print_type", sides(fitted.dualSided))
      .add("laminator", laminator ? "present" : "none");
  if (laminator) report.add("laminator_type", sides(fitted.laminator == LaminatorType::DualSided));
  report.group("media_path").add("atm", "yes").add("magazine_capacity", 150);
  addEncoders(report, fitted);
  // The empty element itself says that there is a reader.
  if (fitted.barcodeReader) report.group("barcodes");
  exchange.reply.data = report.text();
}

void reportCardTypes(Exchange& exchange) {
  const Report report("media");
  const Element cards = report.group("cards");
  for (const CardType& type : exchange.state.capabilities.cardTypes) {
    const Element information = cards.group("card").group("information");
    information.add("type", type.number);
    if (!type.description.empty()) information.add("description", type.description);
    // The stripe is derived from the coercivity: type 2 has "high" and reports yes, type 1 has
    // none and reports no.
    information.add("thickness", 30).add("mag_stripe", yesOrNo(!type.coercivity.empty()));
    if (!type.coercivity.empty()) information.add("coercivity", type.coercivity);
  }
  exchange.reply.data = report.text();
}

}  // namespace simulator
