// The ciphers and hashes that the printer speaks. Each throws what Crypto++ throws.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/secret.h"
#include "operations/random_source.h"

namespace tavrin {

// An encrypted message is a random initialisation vector, then the AES-128-CBC ciphertext of the
// plaintext with PKCS #7 padding. It is at most this much longer than the plaintext.
inline constexpr std::size_t kEncryptionOverhead = 32;

std::vector<std::uint8_t> encryptData(std::span<const std::uint8_t> plaintext, const Key& key,
                                      const RandomSource& random);

// A copy with kEncryptionOverhead bytes of spare capacity, made in the buffer if that has the room.
std::vector<std::uint8_t> copyForEncryption(std::span<const std::uint8_t> plaintext,
                                            std::vector<std::uint8_t> buffer = {});

// Turns the plaintext into its message and leaves no copy of it behind. With that much spare
// capacity it allocates nothing.
void encryptInPlace(std::vector<std::uint8_t>& data, const Key& key, const RandomSource& random);

// Also throws for a message of a wrong length or with wrong padding.
SecretBytes decryptData(std::span<const std::uint8_t> message, const Key& key);

// The digest, which for a pass phrase is the printer's pass key.
Key generateMD5(std::string_view text);

using Hmac = std::array<std::uint8_t, 20>;
Hmac hmacSha1(const Key& key, std::span<const std::uint8_t> data);

// The 32-byte pre-shared key that IEEE 802.11i derives from a pass phrase.
SecretBytes deriveWpaKey(std::string_view passPhrase, std::string_view ssid);

}  // namespace tavrin
