// The wireless interface.
#include <fmt/core.h>

#include "com/device/device.h"
#include "core/text.h"
#include "documents/keywords.h"

namespace tavrin {
namespace {

constexpr std::uint8_t kHighestChannel = 14;
constexpr std::size_t kLongestSsid = 32;
constexpr std::uint32_t kAccessPointsBufferSize = 32'768;

constexpr Keyword<WirelessSecurityType> kSecurityWords[] = {
    {WirelessSecurityType::Open, "open"},     {WirelessSecurityType::WEP40, "wep40"},
    {WirelessSecurityType::WEP104, "wep104"}, {WirelessSecurityType::WPA, "wpa"},
    {WirelessSecurityType::WPA2, "wpa2"},
};

constexpr Keyword<WirelessCryptoType> kCryptoWords[] = {
    {WirelessCryptoType::NoCrypto, "none"},
    {WirelessCryptoType::RC4, "rc4"},
    {WirelessCryptoType::TKIP, "tkip"},
    {WirelessCryptoType::CCMP, "ccmp"},
};

void requireWiFi(Call& call) {
  if (!call.capabilities().wifiAvailable) Call::fail(ErrorId::NoWiFi);
}

constexpr std::string_view kKeyArgument = "Argument 'wirelessKey'";

// The key as the printer takes it: a WEP text as it is, anything else in hexadecimal.
SecretString keyText(Call& call, const VARIANT& key, WirelessSecurityType security,
                     std::string_view ssid) {
  if (security == WirelessSecurityType::Open) return {};
  requireArgument(Helpers::validateWirelessKeyLength(key, security),
                  "Argument 'wirelessKey' length is not valid for selected security type.");
  const wchar_t* text = VarUtils::getText(key);
  if (text != nullptr &&
      (security == WirelessSecurityType::WPA || security == WirelessSecurityType::WPA2)) {
    SecretString derived =
        Helpers::calcWirelessKey(narrowSecretArgument(text, kKeyArgument), ssid, call.error);
    call.check();
    return derived;
  }
  if (text != nullptr) return narrowSecretArgument(text, kKeyArgument);
  return toSecretHex(SafeArrayData<std::uint8_t>(VarUtils::getSafeArray(key)).elements());
}

void checkNetworkNames(std::string_view ssid, BSTR bssid) {
  if (ssid.size() > kLongestSsid) {
    throwInvalidArgument(fmt::format("Invalid 'ssid' length: {} - min value: 1, max value: {}.",
                                     ssid.size(), kLongestSsid));
  }
  requireArgument(
      !hasText(bssid) || Helpers::validateBssid(bssid),
      "Invalid 'bssid' value, must contain six hexadecimal numbers separated by colons.");
}

}  // namespace

HRESULT CDevice::GetWirelessParams(VARIANT_BOOL* snmpEnabled, VARIANT_BOOL* dhcpEnabled,
                                   BSTR* ipAddress, BSTR* submask, BSTR* gateway,
                                   VARIANT_BOOL* radioEnabled,
                                   WirelessSecurityTypeEnum* wirelessSecurity,
                                   WirelessCryptoTypeEnum* wirelessCrypto, BSTR* ssid, BSTR* bssid,
                                   BYTE* channel, short* alarmCode) {
  return onPrinter("GetWirelessParams", alarmCode, [&](Call& call) {
    requireNonNull(snmpEnabled, dhcpEnabled, ipAddress, submask, gateway, radioEnabled,
                   wirelessSecurity, wirelessCrypto, ssid, bssid, channel);
    requireWiFi(call);
    setToZero(snmpEnabled, dhcpEnabled, radioEnabled, wirelessSecurity, wirelessCrypto, channel);
    call.helpers.getWirelessConfig(call.response, call.error);
    call.check();

    const WirelessData& wireless = call.configVars.wireless;
    handOut(snmpEnabled, wireless.snmpEnabled);
    handOut(dhcpEnabled, wireless.dhcpEnabled);
    handOut(ipAddress, VarUtils::BytestoWString(wireless.ipAddress));
    handOut(submask, VarUtils::BytestoWString(wireless.subnetMask));
    handOut(gateway, VarUtils::BytestoWString(wireless.gateway));
    handOut(radioEnabled, wireless.radioEnabled);
    handOut(wirelessSecurity, valueOfKeyword(kSecurityWords, toLower(wireless.security)));
    handOut(wirelessCrypto, valueOfKeyword(kCryptoWords, toLower(wireless.crypto)));
    handOut(ssid, VarUtils::BytestoWString(wireless.ssid));
    handOut(bssid, VarUtils::BytestoWString(wireless.bssid));
    handOut(channel, wireless.channel);
  });
}

HRESULT CDevice::SetWirelessParams(BoolTypeEnum snmpEnabled, BoolTypeEnum dhcpEnabled,
                                   BSTR ipAddress, BSTR submask, BSTR gateway,
                                   BoolTypeEnum radioEnabled,
                                   WirelessSecurityTypeEnum wirelessSecurity,
                                   WirelessCryptoTypeEnum wirelessCrypto, BSTR ssid, BSTR bssid,
                                   VARIANT wirelessKey, BYTE channel, short* alarmCode) {
  return onPrinter("SetWirelessParams", alarmCode, [&](Call& call) {
    const auto security = static_cast<WirelessSecurityType>(wirelessSecurity);
    const auto crypto = static_cast<WirelessCryptoType>(wirelessCrypto);
    const BoolType snmp = switchArgument(snmpEnabled, "SNMPEnabled");
    const BoolType dhcp = switchArgument(dhcpEnabled, "dhcpEnabled");
    const PortAddresses addresses(ipAddress, submask, gateway);
    const BoolType radio = switchArgument(radioEnabled, "radioEnabled");
    const std::string name = narrowArgument(ssid, "Argument 'ssid'");
    const std::string station = narrowArgument(bssid, "Argument 'bssid'");
    requireArgument(Helpers::validateWirelessCrypto(security, crypto),
                    "Security-Crypto configuration mismatch.");
    const SecretString key = keyText(call, wirelessKey, security, name);
    if (channel > kHighestChannel) {
      throwInvalidArgument(
          fmt::format("Invalid 'channel' value: {} - max value: {}.", channel, kHighestChannel));
    }
    requireWiFi(call);
    call.requireNoForeignReservation();
    checkNetworkNames(name, bssid);

    call.xmlConfig.setWirelessParams({
        .network = addresses.params(snmp, dhcp),
        .radio = radio,
        .security = keyword(kSecurityWords, security),
        .crypto = keyword(kCryptoWords, crypto),
        .ssid = name,
        .bssid = station,
        .key = key,
        .channel = channel,
    });
    call.sendConfiguration();
  });
}

HRESULT CDevice::ScanWirelessAccessPoints(LONG scanIterations, BSTR* xmlAccessPoints,
                                          short* alarmCode) {
  return onPrinter("ScanWirelessAccessPoints", alarmCode, [&](Call& call) {
    requireNamed(xmlAccessPoints, "xmlAccessPoints");
    requireWiFi(call);
    call.requireNoForeignReservation();
    call.controlDevice(DeviceCommand::Radio, "scan", scanIterations);
    const std::string list = call.helpers.getWirelessAccessPoints(
        scanIterations, kAccessPointsBufferSize, call.response, call.error);
    call.check();
    handOut(xmlAccessPoints, VarUtils::BytestoWString(list));
  });
}

HRESULT CDevice::GetWirelessStatus(VARIANT* wirelessStatus, short* alarmCode) {
  return onPrinter("GetWirelessStatus", alarmCode, [&](Call& call) {
    requireNamed(wirelessStatus, "wirelessStatus");
    requireWiFi(call);
    call.handOutLines(wirelessStatus, call.helpers.getWirelessStatus(call.response, call.error));
  });
}

HRESULT CDevice::GetWirelessRadioStatus(VARIANT* radioStatus, short* alarmCode) {
  return onPrinter("GetWirelessRadioStatus", alarmCode, [&](Call& call) {
    requireNamed(radioStatus, "radioStatus");
    requireWiFi(call);
    call.handOutLines(radioStatus, call.helpers.getWirelessRadioStatus(call.response, call.error));
  });
}

HRESULT CDevice::get_WirelessMACAddress(BSTR* pVal) {
  return getProperty("GetWirelessMACAddress", pVal, [](Call& call) {
    requireWiFi(call);
    call.helpers.getDeviceInfo(call.response, call.error);
    return call.configVars.wirelessMacAddress;
  });
}

}  // namespace tavrin
