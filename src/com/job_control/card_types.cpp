// The card types that the printer knows, and the choice among them.
#include <string>

#include "com/job_control/job_control.h"
#include "core/text.h"

namespace tavrin {
namespace {

constexpr char kUnknownCard[] = "Invalid/Unknown card type.";

// No card's name has a character beyond U+00FF. Narrowed, one could name another card, or its
// number: U+0135 would become "5".
void requireCardName(const wchar_t* name) {
  if (!VarUtils::fitsInBytes(name)) throwInvalidArgument(kUnknownCard);
}

void refreshCardTypes(Call& call) {
  if (call.jobVars.availableCards.empty()) call.helpers.getCardTypes(call.response, call.error);
  call.check();
}

}  // namespace

HRESULT CJobControl::get_CardType(BSTR* pVal) {
  return getProperty("GetCardType", pVal, [](Call& call) {
    refreshCardTypes(call);
    const AvailableCard* card = call.jobVars.findCard(call.jobVars.cardType);
    return card != nullptr ? VarUtils::BytestoWString(card->description) : std::wstring();
  });
}

HRESULT CJobControl::put_CardType(BSTR newVal) {
  return withLocks("SetCardType", [&](Call& call) {
    // This family takes no card type, so from Open to Close even a lost link is no failure.
    if (call.session.printer != nullptr && call.configVars.isBorvan) return;
    call.requireOpen();
    refreshCardTypes(call);
    requireCardName(newVal);

    const std::string text = VarUtils::WStringtoString(newVal);
    if (!text.empty() && text[0] >= '0' && text[0] <= '9') {
      call.helpers.setCardType(toInt(text), call.error);
    } else {
      call.helpers.setCardType(text, call.error);
    }
  });
}

HRESULT CJobControl::GetAvailableCardTypes(VARIANT* cardTypes) {
  return onPrinter("GetAvailableCardTypes", [&](Call& call) {
    requireNamed(cardTypes, "cardTypes");
    refreshCardTypes(call);
    call.handOutNames(cardTypes, call.jobVars.cardValues());
  });
}

HRESULT CJobControl::GetCardTypeInformation(BSTR cardType, BSTR* xmlCardData) {
  return onPrinter("GetCardTypeInformation", [&](Call& call) {
    requireText(cardType, "cardType");
    requireNamed(xmlCardData, "xmlCardData");
    refreshCardTypes(call);
    requireCardName(cardType);
    const AvailableCard* card = call.jobVars.findCard(VarUtils::WStringtoString(cardType));
    if (card == nullptr) throwInvalidArgument(kUnknownCard);
    handOut(xmlCardData, card->cardXml);
  });
}

}  // namespace tavrin
