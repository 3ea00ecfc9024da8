#include <algorithm>

#include "core/text.h"
#include "operations/ciphers.h"
#include "operations/failures.h"
#include "operations/helpers.h"
#include "operations/shared_values.h"
#include "state/hex.h"

namespace tavrin {
namespace {

constexpr std::uint32_t kKeyExchangeBufferSize = 1024;

// No digits give no key.
Key toKey(std::string_view digits) {
  Key key;
  if (digits.size() > 2 * key.size()) throw Error(kHelpersComponent, ErrorId::Encryption);
  hexToBytes(digits, key);
  return key;
}

// Whether the exchange would give a session key that whoever reads it can tell: a printer key of
// 0, 1 or -1 modulo M leaves the shared key among those three, whatever the host's exponent.
bool isTrivial(std::uint64_t key, std::uint64_t modulus) {
  const std::uint64_t residue = key % modulus;
  return residue <= 1 || residue == modulus - 1;
}

}  // namespace

// The session key is the shared number, most significant byte first, and then the fixed suffix.
Key Helpers::exchangeKeys(CloseComm closeComm) {
  const SecretBytes suffix = readSessionKeySuffix();
  const auto [generator, modulus] = mDiffieHellman.initiateDH(mHost.random);
  const std::string request = XMLConfig::BuildKeyExchange(
      modulus, generator, mDiffieHellman.CreateSenderInterKey(mHost.random));
  if (request.empty()) throw Error(kHelpersComponent, ErrorId::Encryption);

  Error error;
  const std::string reply = fetch(error, [&](TVQPrn& link) {
    return link.keyExchange(request, kKeyExchangeBufferSize, mResponse, error, closeComm);
  });
  throwIfSet(error);
  const std::uint64_t printerKey = XMLParser::parsePrinterInterimKey(reply, error);
  throwIfSet(error);
  if (isTrivial(printerKey, modulus)) throw Error(kHelpersComponent, ErrorId::Encryption);

  const std::uint64_t shared = mDiffieHellman.createSharedKey(printerKey);
  if (isTrivial(shared, modulus)) throw Error(kHelpersComponent, ErrorId::Encryption);
  Key sessionKey;
  auto* next = sessionKey.begin();
  for (int shift = 56; shift >= 0; shift -= 8) *next++ = static_cast<std::uint8_t>(shared >> shift);
  std::ranges::copy(suffix, next);

  // Only the group is needed again.
  mDiffieHellman.clear(CDiffieHellman::ClearMode::Everything);
  mDiffieHellman.setGroup({generator, modulus});
  return sessionKey;
}

Helpers::EncryptedRequest Helpers::encryptRequest(std::string_view request, CloseComm closeComm) {
  if (request.empty()) throw Error(kHelpersComponent, ErrorId::Encryption);  // it wasn't built
  const Key sessionKey = exchangeKeys(closeComm);
  return {encryptData(asBytes(request), sessionKey, mHost.random), sessionKey};
}

PrinterKeys Helpers::getPrinterKeys(CloseComm closeComm) {
  if (mJobVars.passPhrase.empty()) throw Error(kHelpersComponent, ErrorId::KeyRequired);
  const EncryptedRequest request = encryptRequest(
      XMLConfig::BuildGetSecureAction(toSecretHex(generateMD5(mJobVars.passPhrase))), closeComm);

  Error error;
  const auto reply = printer().getSecureAction(request.message, mResponse, error, closeComm);
  throwIfSet(error);

  const SecretBytes document = decryptData(reply, request.sessionKey);
  return {
      .hostAuthentication = toKey(XMLParser::parseHostAuthenticationKey(asText(document), error)),
      .dataEncryption = toKey(XMLParser::parseDataEncryptionKey(asText(document), error)),
      .printerLock = toKey(XMLParser::parsePrinterLockKey(asText(document), error))};
}

void Helpers::initSecurityKeys(Error& error, CloseComm closeComm) {
  attemptSecurely(error, [&] { printer().keys() = getPrinterKeys(closeComm); });
}

void Helpers::setPrinterKeys(SecurityKeyType type, std::string_view passPhrase,
                             const Key& currentKey, const Key& newKey, TQXResponse& response,
                             Error& error) {
  attemptSecurely(error, [&] {
    const SecretString document = XMLConfig::BuildSetSecurityKey(
        type, toSecretHex(generateMD5(passPhrase)), toSecretHex(currentKey), toSecretHex(newKey));
    printer().secureAction(SecureActionKind::SetKeys,
                           encryptRequest(document, CloseComm::Yes).message, response, error);
  });
}

std::string Helpers::encryptJobData(SendLayers layers, Error& error, CloseComm closeComm) {
  return attemptSecurely(error, [&] {
    PrinterKeys& keys = printer().keys();
    if ((mConfigVars.encryptionEnabled || mConfigVars.authEnabled) &&
        keys.dataEncryption.isZero()) {
      keys = getPrinterKeys(closeComm);
    }
    return encryptJob(layers);
  });
}

// What is encrypted here must be exactly what TVQPrn::sendJob labels as encrypted.
std::string Helpers::encryptJob(SendLayers layers) {
  const bool wanted = mConfigVars.encryptionEnabled &&
                      mJobVars.encryptionType != EncryptionType::NoEncryption &&
                      (mJobVars.encryptJobControl || mJobVars.encryptGraphics);
  if (!wanted) return mXMLJobControl.BuildJobControl();

  // With no cipher to name, no document is written, and the job fails as any without one does.
  if (mJobVars.encryptionType != EncryptionType::AES) return {};
  const Key& key = printer().keys().dataEncryption;
  if (key.isZero()) throw Error(kHelpersComponent, ErrorId::Encryption);

  std::string document = mXMLJobControl.BuildJobControl();
  if (document.empty()) return document;
  if (mJobVars.encryptJobControl) {
    const auto message = encryptData(asBytes(document), key, mHost.random);
    wipe(document.data(), document.size());  // it holds the magnetic tracks
    document = asText(message);
  }
  if (mJobVars.encryptGraphics && layers == SendLayers::Yes) {
    for (GraphicsLayerData& layer : printer().graphicsLayers()) {
      if (layer.graphicType != GraphicType::NA) encryptInPlace(layer.imageData, key, mHost.random);
    }
  }
  return document;
}

}  // namespace tavrin
