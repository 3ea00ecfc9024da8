// The card types that the printer knows, and the choice among them.
#include <algorithm>
#include <string>

#include "com/job_control/job_control.h"
#include "core/text.h"

namespace tavrin {
namespace {

constexpr char kUnknownCard[] = "Invalid/Unknown card type.";

// A name as the printer lists it, a byte for each character, or as an earlier release listed it.
// Any other character beyond U+00FF could narrow into another card's name, or its number: U+0135
// would become "5".
std::string cardName(const wchar_t* name) {
  const std::wstring_view text = name != nullptr ? name : L"";
  if (!std::ranges::all_of(text, VarUtils::standsForByte)) throwInvalidArgument(kUnknownCard);
  return VarUtils::WStringtoString(text);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A text that begins with a digit gives a card's number, as "3" and "3x" do, unless it is the name
// of a card: "30 mil PVC" is not card 30. A text of digits alone is a number, whatever the names.
bool namesANumber(std::string_view text, const JobVariables& jobVars) {
  if (text.empty() || !isDigit(text[0])) return false;
  return std::ranges::all_of(text, isDigit) || jobVars.findCard(text) == nullptr;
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
    const std::string name = cardName(newVal);
    if (namesANumber(name, call.jobVars)) {
      call.helpers.setCardType(toInt(name), call.error);
    } else {
      call.helpers.setCardType(name, call.error);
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
    const AvailableCard* card = call.jobVars.findCard(cardName(cardType));
    if (card == nullptr) throwInvalidArgument(kUnknownCard);
    handOut(xmlCardData, card->cardXml);
  });
}

}  // namespace tavrin
