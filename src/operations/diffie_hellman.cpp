#include "operations/diffie_hellman.h"

#include <cryptopp/integer.h>
#include <cryptopp/misc.h>
#include <cryptopp/nbtheory.h>
#include <cryptopp/osrng.h>

#include <stdexcept>

namespace tavrin {
namespace {

using CryptoPP::Integer;

constexpr unsigned kGroupBits = 64;
// Below the order of the subgroup of any safe prime of that size.
constexpr unsigned kExponentBits = 62;

class Generator final : public CryptoPP::RandomNumberGenerator {
 public:
  explicit Generator(const RandomSource& random) : mRandom(random) {}
  void GenerateBlock(CryptoPP::byte* output, std::size_t size) override { mRandom({output, size}); }

 private:
  const RandomSource& mRandom;
};

// Integer's own conversions go through long, which has 32 bits on Windows.
Integer toInteger(std::uint64_t word) { return {Integer::POSITIVE, CryptoPP::lword{word}}; }
std::uint64_t toWord(const Integer& number) { return number.GetBits(0, 64); }

}  // namespace

CDiffieHellman::Group CDiffieHellman::initiateDH(const RandomSource& random) {
  if (!isInitialized()) {
    Generator generator(random);
    const CryptoPP::PrimeAndGenerator safePrime(1, generator, kGroupBits);
    // The printer is sent the prime with its bytes reversed, and both sides compute with that
    // number, although it is seldom prime and often even.
    setGroup({.generator = toWord(safePrime.Generator()),
              .modulus = CryptoPP::ByteReverse(CryptoPP::word64{toWord(safePrime.Prime())})});
  }
  return mWords.group;
}

std::uint64_t CDiffieHellman::CreateSenderInterKey(const RandomSource& random) {
  if (!isInitialized()) throw std::logic_error("The key agreement has no group.");
  Generator generator(random);
  mWords.privateExponent =
      toWord(Integer(generator, Integer::One(), Integer::Power2(kExponentBits) - 1));
  mWords.senderInterimKey =
      powerMod(mWords.group.generator, mWords.privateExponent, mWords.group.modulus);
  return mWords.senderInterimKey;
}

std::uint64_t CDiffieHellman::createSharedKey(std::uint64_t peerInterimKey) {
  mWords.peerInterimKey = peerInterimKey;
  mWords.sharedKey = powerMod(peerInterimKey, mWords.privateExponent, mWords.group.modulus);
  return mWords.sharedKey;
}

std::uint64_t CDiffieHellman::getValue(Value which) const {
  switch (which) {
    case Value::Modulus: return mWords.group.modulus;
    case Value::Generator: return mWords.group.generator;
    case Value::PrivateExponent: return mWords.privateExponent;
    case Value::SenderInterimKey: return mWords.senderInterimKey;
    case Value::PeerInterimKey: return mWords.peerInterimKey;
    case Value::SharedKey: return mWords.sharedKey;
    case Value::Reserved: break;
  }
  return 0;
}

void CDiffieHellman::clear(ClearMode mode) {
  const std::uint64_t kept = mode == ClearMode::KeepSharedKey ? mWords.sharedKey : 0;
  CryptoPP::SecureWipeBuffer(reinterpret_cast<CryptoPP::byte*>(&mWords), sizeof mWords);
  mWords.sharedKey = kept;
}

std::uint64_t CDiffieHellman::powerMod(std::uint64_t base, std::uint64_t exponent,
                                       std::uint64_t modulus) {
  // Unlike Montgomery arithmetic, this exponentiation accepts an even modulus.
  const Integer m = toInteger(modulus);
  return toWord(a_exp_b_mod_c(toInteger(base) % m, toInteger(exponent), m));
}

bool CDiffieHellman::verifyPrime(const Integer& candidate, std::uint32_t level) {
  CryptoPP::AutoSeededRandomPool pool;
  return CryptoPP::VerifyPrime(pool, candidate, level);
}

}  // namespace tavrin
