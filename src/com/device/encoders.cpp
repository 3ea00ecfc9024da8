// The magnetic and smart-card encoders.
#include <array>
#include <functional>

#include "com/device/device.h"

namespace tavrin {
namespace {

// By track.
constexpr std::array kStageSentinel = {&XMLConfig::setMagStartSentinelTrack1,
                                       &XMLConfig::setMagStartSentinelTrack2,
                                       &XMLConfig::setMagStartSentinelTrack3};

bool isTrack(MagTrackNumberEnum track) {
  return track == MagTrack1 || track == MagTrack2 || track == MagTrack3;
}

std::string_view contactEncoder(const CapabilitiesVariables& fitted) {
  if (fitted.contactEncoding) return "internal";
  return fitted.contactStation ? "external" : "none";
}

Setting<std::uint8_t> verificationThreshold(Call& call) {
  const Setting<std::uint8_t> threshold = call.configuration().magVerificationThreshold;
  if (threshold.value == ConfigurationData::kNoVerificationThreshold) {
    Call::fail(ErrorId::NotSupported, Severity::Retry,
               "Operation not supported by current firmware version.");
  }
  return threshold;
}

}  // namespace

HRESULT CDevice::GetMagneticEncoderConfiguration(BSTR* headType, BSTR* stripeLocation) {
  return onPrinter("GetMagneticEncoderConfiguration", [&](Call& call) {
    requireNonNull(headType, stripeLocation);
    const CapabilitiesVariables& fitted = call.capabilities();
    handOut(headType, fitted.magEncoder);
    handOut(stripeLocation, fitted.magStripe);
  });
}

HRESULT CDevice::GetMagStartSentinelOffset(MagTrackNumberEnum trkNumber, short* offset,
                                           short* alarmCode) {
  return onPrinter("GetMagStartSentinelOffset", alarmCode, [&](Call& call) {
    requireArgument(offset != nullptr, "Argument 'offset' cannot be NULL.");
    call.refreshConfiguration();
    requireArgument(isTrack(trkNumber), "Invalid Track Number.");
    handOut(offset, call.configVars.magStartSentinelOffset.at(trkNumber).value);
  });
}

HRESULT CDevice::SetMagStartSentinelOffset(MagTrackNumberEnum trkNumber, short offset,
                                           short* alarmCode) {
  return onPrinter("SetMagStartSentinelOffset", alarmCode, [&](Call& call) {
    call.refreshConfiguration();
    call.requireNoForeignReservation();
    requireArgument(isTrack(trkNumber));
    Call::requireInRange("Invalid 'offset' value", offset,
                         call.configVars.magStartSentinelOffset.at(trkNumber));
    std::invoke(kStageSentinel.at(trkNumber), call.xmlConfig, offset);
    call.sendConfiguration();
  });
}

HRESULT CDevice::get_MagVerificationThreshold(BYTE* pVal) {
  return getProperty("GetMagVerificationThreshold", pVal,
                     [](Call& call) { return verificationThreshold(call).value; });
}

HRESULT CDevice::put_MagVerificationThreshold(BYTE value) {
  return onPrinter("SetMagVerificationThreshold", [&](Call& call) {
    const Setting<std::uint8_t> threshold = verificationThreshold(call);
    call.requireNoForeignReservation();
    Call::requireInRange("Invalid threshold value", value, threshold);
    call.xmlConfig.setMagVerificationThreshold(value);
    call.sendConfiguration();
  });
}

HRESULT CDevice::GetSmartCardConfiguration(BSTR* commChannel, BSTR* scContact,
                                           BSTR* scContactless) {
  return onPrinter("GetSmartCardConfiguration", [&](Call& call) {
    requireNonNull(commChannel, scContact, scContactless);
    const CapabilitiesVariables& fitted = call.capabilities();
    handOut(commChannel, fitted.commsChannel);
    handOut(scContact, contactEncoder(fitted));
    handOut(scContactless, fitted.contactlessEncoder);
  });
}

// A printer that doesn't report an offset leaves the caller's value.
HRESULT CDevice::get_SmartCardOffset(LONG* pVal) {
  return getProperty("GetSmartCardOffset", pVal, [&](Call& call) {
    return call.helpers.getEncoderOffsets(call.response, call.error).smartCard.value_or(*pVal);
  });
}

HRESULT CDevice::put_SmartCardOffset(LONG value) {
  return onPrinter("SetSmartCardOffset", [&](Call& call) {
    call.requireNoForeignReservation();
    call.helpers.setEncoderOffsets(std::nullopt, value, call.response, call.error);
  });
}

HRESULT CDevice::get_SmartCardMifareOffset(LONG* pVal) {
  return getProperty("GetSmartCardMifareOffset", pVal, [&](Call& call) {
    return call.helpers.getMifareEncoderOffset(call.response, call.error).value_or(*pVal);
  });
}

HRESULT CDevice::put_SmartCardMifareOffset(LONG value) {
  return onPrinter("SetSmartCardMifareOffset", [&](Call& call) {
    call.requireNoForeignReservation();
    call.helpers.setMifareEncoderOffset(value, call.response, call.error);
  });
}

}  // namespace tavrin
