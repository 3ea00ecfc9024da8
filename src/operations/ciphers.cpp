#include "operations/ciphers.h"

#include <cryptopp/aes.h>
#include <cryptopp/filters.h>
#include <cryptopp/hmac.h>
#include <cryptopp/md5.h>
#include <cryptopp/modes.h>
#include <cryptopp/pwdbased.h>
#include <cryptopp/sha.h>

#include "core/text.h"

namespace tavrin {
namespace {

using Cbc = CryptoPP::CBC_Mode<CryptoPP::AES>;

constexpr std::size_t kBlockSize = CryptoPP::AES::BLOCKSIZE;

// Keyed before any plaintext is copied, so that a failure leaves no copy to wipe.
class Encryptor {
 public:
  Encryptor(const Key& key, const RandomSource& random) {
    random(mIv);
    mCipher.SetKeyWithIV(key.data(), key.size(), mIv.data());
  }

  // Crypto++'s padding filter would pass an image through a small buffer of its own.
  void encrypt(std::vector<std::uint8_t>& data) {
    const std::size_t padding = kBlockSize - data.size() % kBlockSize;
    data.insert(data.end(), padding, static_cast<std::uint8_t>(padding));
    mCipher.ProcessString(data.data(), data.size());
    data.insert(data.begin(), mIv.begin(), mIv.end());
  }

 private:
  std::array<std::uint8_t, kBlockSize> mIv{};
  Cbc::Encryption mCipher;
};

}  // namespace

std::vector<std::uint8_t> copyForEncryption(std::span<const std::uint8_t> plaintext,
                                            std::vector<std::uint8_t> buffer) {
  buffer.reserve(plaintext.size() + kEncryptionOverhead);
  buffer.assign(plaintext.begin(), plaintext.end());
  return buffer;
}

std::vector<std::uint8_t> encryptData(std::span<const std::uint8_t> plaintext, const Key& key,
                                      const RandomSource& random) {
  Encryptor encryptor(key, random);
  std::vector<std::uint8_t> message = copyForEncryption(plaintext);
  encryptor.encrypt(message);
  return message;
}

void encryptInPlace(std::vector<std::uint8_t>& data, const Key& key, const RandomSource& random) {
  if (data.capacity() - data.size() >= kEncryptionOverhead) {
    Encryptor(key, random).encrypt(data);
    return;
  }
  std::vector<std::uint8_t> message = encryptData(data, key, random);
  CryptoPP::SecureWipeBuffer(data.data(), data.size());
  data = std::move(message);
}

SecretBytes decryptData(std::span<const std::uint8_t> message, const Key& key) {
  if (message.size() < 2 * kBlockSize) throw CryptoPP::InvalidCiphertext("Message too short");
  const auto ciphertext = message.subspan(kBlockSize);

  SecretBytes plaintext(ciphertext.size());
  CryptoPP::ArraySink sink(plaintext.data(), plaintext.size());
  Cbc::Decryption cipher(key.data(), key.size(), message.data());
  // A filter takes over what is attached to it.
  CryptoPP::StreamTransformationFilter filter(
      cipher, std::make_unique<CryptoPP::Redirector>(sink).release(),
      CryptoPP::BlockPaddingSchemeDef::PKCS_PADDING);
  filter.PutMessageEnd(ciphertext.data(), ciphertext.size());
  plaintext.resize(sink.TotalPutLength());
  return plaintext;
}

Key generateMD5(std::string_view text) {
  Key digest;
  CryptoPP::Weak::MD5().CalculateDigest(digest.data(), asBytes(text).data(), text.size());
  return digest;
}

Hmac hmacSha1(const Key& key, std::span<const std::uint8_t> data) {
  Hmac digest{};
  CryptoPP::HMAC<CryptoPP::SHA1>(key.data(), key.size())
      .CalculateDigest(digest.data(), data.data(), data.size());
  return digest;
}

SecretBytes deriveWpaKey(std::string_view passPhrase, std::string_view ssid) {
  constexpr unsigned kIterations = 4096;
  SecretBytes key(32);
  CryptoPP::PKCS5_PBKDF2_HMAC<CryptoPP::SHA1>().DeriveKey(
      key.data(), key.size(), 0, asBytes(passPhrase).data(), passPhrase.size(),
      asBytes(ssid).data(), ssid.size(), kIterations);
  return key;
}

}  // namespace tavrin
