// The known answers come from the openssl command and from Python's pow.
#include "operations/ciphers.h"

#include <cryptopp/integer.h>
#include <gtest/gtest.h>

#include <numeric>

#include "operations/diffie_hellman.h"
#include "operations/hex_literal.h"

namespace tavrin {
namespace {

Key dataKey() { return keyFromHex("202122232425262728292a2b2c2d2e2f"); }

void countUp(std::span<std::uint8_t> bytes) { std::iota(bytes.begin(), bytes.end(), 0); }

TEST(Ciphers, AMessageIsTheVectorThenThePaddedCiphertext) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", "771098a6b78cb45c029cf1c0ddee0f1b"},
      {"fifteen letters", "6e0223a5fb7ddc799573858e30dbb59a"},
      {"sixteen letters!", "70d69cad315f2577d2a7367b94a015ef9def3279f9b5900cd39173d0ed3e8060"},
  };
  for (const auto& [plaintext, ciphertext] : cases) {
    const std::string message = fromHex("000102030405060708090a0b0c0d0e0f") + fromHex(ciphertext);
    EXPECT_EQ(asText(encryptData(asBytes(plaintext), dataKey(), countUp)), message);
    EXPECT_EQ(asText(decryptData(asBytes(message), dataKey())), plaintext);

    std::vector<std::uint8_t> tight(plaintext.begin(), plaintext.end());
    std::vector<std::uint8_t> roomy = tight;
    roomy.reserve(roomy.size() + kEncryptionOverhead);
    const std::uint8_t* before = roomy.data();
    encryptInPlace(tight, dataKey(), countUp);
    encryptInPlace(roomy, dataKey(), countUp);
    EXPECT_EQ(asText(tight), message);
    EXPECT_EQ(asText(roomy), message);
    EXPECT_EQ(roomy.data(), before);
  }
}

TEST(Ciphers, EachMessageHasAVectorOfItsOwn) {
  const RandomSource random = systemRandom();
  EXPECT_NE(encryptData({}, dataKey(), random), encryptData({}, dataKey(), random));
}

TEST(DiffieHellman, GivesTheKnownAnswersForAnOddAndAnEvenModulus) {
  const struct {
    std::uint64_t modulus, hostKey, sharedKey;
  } cases[] = {
      {0xe3a1c5d7f9b2648d, 0xcca9d455bd596376, 0x7b59226ae9da64c8},
      {0xe3a1c5d7f9b2648c, 0x02f6213e6ee698d1, 0x9ec391eed10bd175},
  };
  for (const auto& [modulus, hostKey, sharedKey] : cases) {
    CDiffieHellman agreement;
    agreement.setGroup({3, modulus});
    EXPECT_EQ(agreement.CreateSenderInterKey([](auto bytes) { std::ranges::fill(bytes, 0x11); }),
              hostKey);
    EXPECT_EQ(agreement.getValue(CDiffieHellman::Value::PrivateExponent), 0x1111111111111112u);
    EXPECT_EQ(agreement.createSharedKey(0xfedcba9876543211), sharedKey);

    agreement.clear(CDiffieHellman::ClearMode::KeepSharedKey);
    EXPECT_EQ(agreement.getValue(CDiffieHellman::Value::PrivateExponent), 0u);
    EXPECT_EQ(agreement.getValue(CDiffieHellman::Value::SharedKey), sharedKey);
    EXPECT_ANY_THROW(agreement.CreateSenderInterKey(systemRandom()));
  }
}

TEST(DiffieHellman, TheModulusIsASafePrimeWithItsBytesReversed) {
  const auto isPrime = [](std::uint64_t number) {
    return CDiffieHellman::verifyPrime({CryptoPP::Integer::POSITIVE, number}, 1);
  };
  CDiffieHellman agreement;
  const std::uint64_t prime = __builtin_bswap64(agreement.initiateDH(systemRandom()).modulus);
  EXPECT_EQ(prime >> 63, 1u);
  EXPECT_TRUE(isPrime(prime));
  EXPECT_TRUE(isPrime(prime / 2));
  EXPECT_FALSE(isPrime(prime - 1));
}

}  // namespace
}  // namespace tavrin
