#include <algorithm>

#include "core/var_utils.h"
#include "operations/ciphers.h"
#include "operations/failures.h"
#include "operations/helpers.h"

namespace tavrin {
namespace {

// In characters or bytes; 0 for a VARIANT that holds neither.
std::size_t lengthOf(const VARIANT& key) {
  if (const wchar_t* text = VarUtils::getText(key)) return std::wstring_view(text).size();
  if (!isVariantArrayOf(key, VT_UI1)) return 0;
  return SafeArrayData<std::uint8_t>(VarUtils::getSafeArray(key)).elements().size();
}

// No access point takes a pass phrase of another length, so a printer told to join with one
// would leave the network that reaches it. 64 characters are how a pre-shared key is often
// written, and would go out as another key.
bool isPassPhraseLength(std::size_t length) { return length >= 8 && length <= 63; }

}  // namespace

bool Helpers::validateWirelessCrypto(WirelessSecurityType security, WirelessCryptoType crypto) {
  using enum WirelessSecurityType;
  using enum WirelessCryptoType;
  switch (security) {
    case Open: return crypto == NoCrypto;
    case WEP40:
    case WEP104: return crypto == RC4;
    case WPA:
    case WPA2: return crypto == TKIP || crypto == CCMP;
  }
  return false;
}

bool Helpers::validateBssid(std::wstring_view bssid) {
  // Six groups of one or two digits, which the printer checks itself. The colons are counted in
  // the caller's text: narrowed, U+013A would be one too.
  return std::ranges::count(bssid, L':') == 5 && bssid.size() >= 11 && bssid.size() <= 17;
}

bool Helpers::validateWirelessKeyLength(const VARIANT& key, WirelessSecurityType security) {
  using enum WirelessSecurityType;
  switch (security) {
    case WEP40: return lengthOf(key) == 5;
    case WEP104: return lengthOf(key) == 13;
    case WPA:
    case WPA2:
      return VarUtils::getText(key) != nullptr ? isPassPhraseLength(lengthOf(key))
                                               : lengthOf(key) == 32;
    case Open: break;
  }
  return false;
}

SecretString Helpers::calcWirelessKey(std::string_view passPhrase, std::string_view ssid,
                                      Error& error) {
  return attemptSecurely(error, [&] { return toSecretHex(deriveWpaKey(passPhrase, ssid)); });
}

}  // namespace tavrin
