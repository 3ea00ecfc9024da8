// The host's side of the key agreement that precedes every encrypted request.
//
// The printer dictates a group of 64 bits, which does not keep out a capable eavesdropper.
#pragma once

#include <cstdint>

#include "operations/random_source.h"

namespace CryptoPP {
class Integer;
}

namespace tavrin {

// Every value is the plain number that the documents carry. A failure of the random source or of
// the arithmetic is thrown.
class CDiffieHellman {
 public:
  struct Group {
    std::uint64_t generator = 0;
    std::uint64_t modulus = 0;
  };

  enum class Value : std::uint32_t {
    Modulus = 1,
    Generator = 2,
    PrivateExponent = 3,
    Reserved = 4,
    SenderInterimKey = 5,
    PeerInterimKey = 6,
    SharedKey = 7,
  };

  enum class ClearMode { Everything, KeepSharedKey };

  CDiffieHellman() = default;
  CDiffieHellman(const CDiffieHellman&) = delete;
  CDiffieHellman& operator=(const CDiffieHellman&) = delete;
  ~CDiffieHellman() { clear(ClearMode::Everything); }

  bool isInitialized() const { return mWords.group.generator != 0 && mWords.group.modulus != 0; }

  // Makes the group on the first call; it then serves every exchange until it is cleared.
  Group initiateDH(const RandomSource& random);
  void setGroup(Group group) { mWords.group = group; }

  // Draws a new private exponent and returns the host's interim key. Needs a group.
  std::uint64_t CreateSenderInterKey(const RandomSource& random);
  std::uint64_t createSharedKey(std::uint64_t peerInterimKey);

  std::uint64_t getValue(Value which) const;
  void clear(ClearMode mode);

  static std::uint64_t powerMod(std::uint64_t base, std::uint64_t exponent, std::uint64_t modulus);
  static bool verifyPrime(const CryptoPP::Integer& candidate, std::uint32_t level);

 private:
  struct Words {
    Group group;
    std::uint64_t privateExponent = 0;
    std::uint64_t senderInterimKey = 0;
    std::uint64_t peerInterimKey = 0;
    std::uint64_t sharedKey = 0;
  };

  Words mWords;
};

}  // namespace tavrin
