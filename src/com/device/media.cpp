// The ribbon, the film and the custom card types.
#include "com/device/device.h"

namespace tavrin {
namespace {

// The caller's pointers, in the order in which they stand in the methods.
struct MediaOut {
  LONG* type;
  BSTR* partNumber;
  BSTR* description;
  BSTR* oemCode;
  LONG* initialSize;
  LONG* panelsRemaining;
};

void refreshMedia(Call& call, bool isCached, const MediaOut& out) {
  requireNonNull(out.type, out.partNumber, out.description, out.oemCode, out.initialSize,
                 out.panelsRemaining);
  setToZero(out.type, out.initialSize, out.panelsRemaining);
  if (isCached) {
    call.refreshAlarm();
  } else {
    call.helpers.getMediaStatus(call.response, call.error);
    call.check();
  }
}

std::string_view orNA(std::string_view text) { return text.empty() ? "NA" : text; }

void handOutMedia(const MediaOut& out, const Media& media, std::string_view oemCode) {
  handOut(out.type, media.type);
  handOut(out.partNumber, orNA(media.partNumber));
  handOut(out.description, media.description);
  handOut(out.oemCode, oemCode);
  handOut(out.initialSize, media.initialSize);
  handOut(out.panelsRemaining, media.panelsRemaining);
}

}  // namespace

HRESULT CDevice::GetRibbonParams(LONG* type, BSTR* partNumber, BSTR* description, BSTR* oemCode,
                                 LONG* initialSize, LONG* panelsRemaining, short* alarmCode) {
  return onPrinter("GetRibbonParams", alarmCode, [&](Call& call) {
    const MediaOut out{type, partNumber, description, oemCode, initialSize, panelsRemaining};
    refreshMedia(call, call.configVars.ribbonDataValid, out);
    handOutMedia(out, call.configVars.ribbon, orNA(call.configVars.ribbon.oemCountry));
  });
}

HRESULT CDevice::GetFilmParams(LONG* type, BSTR* partNumber, BSTR* description, BSTR* oemCode,
                               LONG* initialSize, LONG* panelsRemaining, short* alarmCode) {
  return onPrinter("GetFilmParams", alarmCode, [&](Call& call) {
    Call::requireModel(!call.configVars.isBorvan);
    const MediaOut out{type, partNumber, description, oemCode, initialSize, panelsRemaining};
    refreshMedia(call, call.configVars.filmDataValid, out);
    handOutMedia(out, call.configVars.film, call.configVars.film.oemCountry);
  });
}

HRESULT CDevice::GetCustomCardConfiguration(BYTE cardNumber, BSTR* xmlCardConfig,
                                            short* alarmCode) {
  return onPrinter("GetCustomCardConfiguration", alarmCode, [&](Call& call) {
    requireArgument(cardNumber == 1 || cardNumber == 2, "Invalid card number, 1 or 2 only.");
    requireNamed(xmlCardConfig, "xmlCardConfig");
    const std::string reply = call.helpers.getConfig(call.response, call.error);
    // A failure leaves the caller an empty text.
    std::string card;
    if (call.error.isOk()) {
      card = XMLParser::buildCustomCardConfiguration(reply, cardNumber, call.error);
    }
    handOut(xmlCardConfig, VarUtils::BytestoWString(card));
  });
}

HRESULT CDevice::SetCustomCardConfiguration(BSTR xmlCardConfig, short* alarmCode) {
  return onPrinter("SetCustomCardConfiguration", alarmCode, [&](Call& call) {
    requireText(xmlCardConfig, "xmlCardConfig");
    const std::string card = narrowArgument(xmlCardConfig, "Argument 'xmlCardConfig'");
    call.requireNoForeignReservation();
    // Unlike other settings, this one isn't read back.
    call.printer().setConfiguration(card, call.response, call.error);
  });
}

}  // namespace tavrin
