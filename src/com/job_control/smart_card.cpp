// The chips that the next job encodes.
#include <fmt/core.h>

#include <string_view>

#include "com/job_control/job_control.h"
#include "core/text.h"
#include "documents/keywords.h"

namespace tavrin {
namespace {

constexpr Keyword<SmartCardType> kContactlessNames[] = {
    {SmartCardType::MIFARE, "MIFARE"},
    {SmartCardType::UHF, "UHF"},
    {SmartCardType::FeliCa, "FeliCa"},
    {SmartCardType::Other, "Other"},
};

void requireContactEncoder(const Call& call) {
  if (call.xmlJobControl.isContactEncoderAvailable()) return;
  Call::fail(ErrorId::NoSmartCardEncoder, Severity::Fatal,
             "Contact encoder/station is not available.");
}

void requireContactlessEncoder(const Call& call, SmartCardType type) {
  if (!call.xmlJobControl.isContactlessEncoderAvailable()) {
    Call::fail(ErrorId::NoSmartCardEncoder, Severity::Fatal, "No contactless encoders available.");
  }
  const std::string_view name = keywordOr(kContactlessNames, type, "");
  if (!equalsIgnoringCase(name, call.capVars.contactlessEncoder)) {
    Call::fail(ErrorId::InvalidArgument, Severity::Fatal,
               fmt::format("Invalid contactless encoder: {}.", name));
  }
}

}  // namespace

HRESULT CJobControl::SmartCardConfiguration(SideEnum side, SmartCardTypeEnum smartCardType,
                                            VARIANT_BOOL program) {
  return onPrinter("SmartCardConfiguration", [&](Call& call) {
    call.refreshCapabilities();
    const auto type = static_cast<SmartCardType>(smartCardType);
    if (type == SmartCardType::Contact) {
      requireContactEncoder(call);
    } else if (type != SmartCardType::None) {
      requireContactlessEncoder(call, type);
    }
    call.xmlJobControl.setSmartCardType(static_cast<Side>(side), type, toBool(program));
  });
}

}  // namespace tavrin
