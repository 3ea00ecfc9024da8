#include "simulator/topics/identity.h"

#include <algorithm>
#include <charconv>

#include "simulator/dispatch.h"
#include "simulator/xml.h"

namespace simulator {
namespace {

constexpr std::string_view kSerialPrefixes[] = {"Q7A", "Q7B", "Q7C", "Q8A", "Q8B", "Q8C",
                                                "Q9A", "Q9B", "Q9C", "K1C", "K3C", "R1C"};

std::string storedSerial(const Identity& identity) {
  const auto packed = identity.packedSerial();
  return packed ? std::to_string(*packed) : identity.serial;
}

}  // namespace

Identity identityOf(Family family) {
  switch (family) {
    case Family::Series7: return {family, "QLT Series 7", "Q7A123400567"};
    case Family::Series8: return {family, "QLT Series 8", "Q8A123400567"};
    case Family::Series9: return {family, "QLT Series 9", "Q9A123400567"};
    case Family::Kv: return {family, "KV300", "K3C123400567"};
    case Family::PrintFarm: break;
  }
  return {family, "RDX 100", "R1C123400567"};
}

std::string Identity::deviceId() const {
  const bool kv = family == Family::Kv;
  return deviceIdOverride.value_or(fmt::format("MFG:{};CMD:TQX;MDL:{}{};CLS:PRINTER;SN:{};", vendor,
                                               kv ? "VKR " : "", model,
                                               kv ? storedSerial(*this) : serial));
}

std::optional<std::uint32_t> Identity::packedSerial() const {
  const auto* prefix = std::ranges::find(kSerialPrefixes, serial.substr(0, 3));
  if (serial.size() != 12 || prefix == std::end(kSerialPrefixes)) return {};
  const auto field = [this](std::size_t at, std::size_t digits, int bits) {
    std::uint32_t value = 0;
    std::from_chars(serial.data() + at, serial.data() + at + digits, value);
    return value % (1U << bits);
  };
  const auto code = static_cast<std::uint32_t>(prefix - kSerialPrefixes + 1);
  return code << 25 | field(3, 2, 6) << 19 | field(5, 2, 6) << 13 | field(8, 4, 13);
}

void reportIdentity(Exchange& exchange) {
  const Identity& identity = exchange.state.identity;
  const Report report("printer_id");
  report.add("vendor", identity.vendor)
      .add("printer_model", identity.model)
      .add("printer_serial", storedSerial(identity))
      .add("physical_address", identity.macAddress)
      .add("printhead_serial", identity.printheadSerial)
      .add("oem_country", identity.oemCountry)
      .add("firmware_version", identity.firmwareVersion)
      .add("hcb_fw_version", identity.heaterFirmwareVersion)
      .add("mab_fw_version", identity.mediaBoardFirmwareVersion)
      .add("tavrin_version", identity.tavrinVersion)
      .add("media_auth_cfg", "0x01")
      .add("eeprom_locked", yesOrNo(!exchange.state.security.memoryUnlocked));
  if (exchange.state.capabilities.wireless) {
    report.add("wireless_physical_address", identity.wirelessMacAddress);
  }
  addLaminatorIdentity(report, exchange.state);
  exchange.reply.data = report.text();
}

}  // namespace simulator
