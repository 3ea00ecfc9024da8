// What the secure channel needs of the caller: what to encrypt, and the pass phrase.
#include <utility>

#include "com/job_control/job_control.h"

namespace tavrin {
namespace {

constexpr std::size_t kMinPassPhraseLength = 20;

}  // namespace

HRESULT CJobControl::ConfigureDataEncryption(EncryptionTypeEnum encryptionType,
                                             VARIANT_BOOL encJobControl, VARIANT_BOOL encGraphics) {
  return onPrinter("ConfigureDataEncryption", [&](Call& call) {
    call.refreshSecurityFlags();
    call.jobVars.encryptionType = static_cast<EncryptionType>(encryptionType);
    call.jobVars.encryptJobControl = toBool(encJobControl);
    call.jobVars.encryptGraphics = toBool(encGraphics);
  });
}

HRESULT CJobControl::GetDataEncryptionConfiguration(EncryptionTypeEnum* encryptionType,
                                                    VARIANT_BOOL* encJobControl,
                                                    VARIANT_BOOL* encGraphics) {
  return onPrinter("GetDataEncryptionConfiguration", [&](Call& call) {
    requireNonNull(encryptionType, encJobControl, encGraphics);
    handOut(encryptionType, call.jobVars.encryptionType);
    handOut(encJobControl, call.jobVars.encryptJobControl);
    handOut(encGraphics, call.jobVars.encryptGraphics);
  });
}

HRESULT CJobControl::put_PassPhrase(BSTR newVal) {
  return onPrinter("SetPassPhrase", [&](Call& call) {
    requireArgument(hasText(newVal), "PassPhrase is Empty or NULL.");
    SecretString passPhrase = narrowSecretArgument(newVal, "PassPhrase");
    requireArgument(passPhrase.size() >= kMinPassPhraseLength,
                    "PassPhrase must contain a minimum of 20 characters.");
    call.jobVars.passPhrase = std::move(passPhrase);
  });
}

}  // namespace tavrin
