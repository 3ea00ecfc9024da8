// The Ethernet port.
#include "com/device/device.h"

namespace tavrin {

PortAddresses::PortAddresses(const wchar_t* address, const wchar_t* mask, const wchar_t* router)
    : ipAddress(narrowArgument(address, "Argument 'ipAddress'")),
      subnetMask(narrowArgument(mask, "Argument 'submask'")),
      gateway(narrowArgument(router, "Argument 'gateway'")) {}

BoolType switchArgument(BoolTypeEnum value, const char* name) {
  if (value == VARIANT_TRUE) return BoolType::True;
  requireValid(value == False_BT || value == True_BT || value == NoChange, name);
  return static_cast<BoolType>(value);
}

HRESULT CDevice::GetNetworkParams(BSTR* mac, BSTR* ipAddress, BSTR* submask, BSTR* gateway,
                                  VARIANT_BOOL* dhcpEnabled, short* alarmCode) {
  return onPrinter("GetNetworkParams", alarmCode, [&](Call& call) {
    requireNonNull(mac, ipAddress, submask, gateway, dhcpEnabled);
    const NetworkParamsRecord params = call.helpers.getNetworkParams(call.response, call.error);
    call.check();
    // The one text here that no setter takes back, so it keeps the form that callers have known.
    handOut(mac, VarUtils::StringtoWString(params.macAddress));
    handOut(ipAddress, VarUtils::BytestoWString(params.ipAddress));
    handOut(submask, VarUtils::BytestoWString(params.subnetMask));
    handOut(gateway, VarUtils::BytestoWString(params.gateway));
    handOut(dhcpEnabled, params.dhcpEnabled);
  });
}

HRESULT CDevice::SetNetworkParams(BSTR ipAddress, BSTR submask, BSTR gateway,
                                  BoolTypeEnum dhcpEnabled, short* alarmCode) {
  return onPrinter("SetNetworkParams", alarmCode, [&](Call& call) {
    const PortAddresses addresses(ipAddress, submask, gateway);
    const BoolType dhcp = switchArgument(dhcpEnabled, "dhcpEnabled");
    call.requireNoForeignReservation();
    call.xmlConfig.setNetworkParams(addresses.params(BoolType::NoChange, dhcp));
    call.sendConfiguration();
  });
}

HRESULT CDevice::get_SNMPEnabled(VARIANT_BOOL* pVal) {
  return getProperty("GetSNMPEnabled", pVal,
                     [](Call& call) { return call.configuration().ethernetSnmpEnabled; });
}

HRESULT CDevice::put_SNMPEnabled(VARIANT_BOOL value) {
  return onPrinter("SetSNMPEnabled", [&](Call& call) {
    call.requireNoForeignReservation();
    call.xmlConfig.setNetworkParams({.snmp = toBool(value) ? BoolType::True : BoolType::False});
    call.sendConfiguration();
  });
}

}  // namespace tavrin
