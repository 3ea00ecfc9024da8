// The secure channel: the printer's keys, signed actions, and the memory that one of them opens.
#pragma once

#include <optional>
#include <string>

#include "simulator/crypto.h"
#include "simulator/protocol.h"

namespace simulator {

// A host must have these two beforehand. They are the simulator's own, and no real printer's.
inline constexpr std::array<std::uint8_t, 8> kSessionKeySuffix = {0x51, 0x00, 0xE7, 0x3C,
                                                                  0x9A, 0x42, 0xD8, 0x6F};
inline constexpr Key kActionKey = {'S', 'i', 'm', 'u', 'l', 'a', 't', 'e',
                                   'd', 'A', 'c', 't', 'i', 'o', 'n', 's'};

// The sub-commands of GetNonce.
enum NonceKind : std::uint8_t { kHostNonce = 0, kActionNonce = 1 };

struct Security {
  std::optional<Key> passKey;  // without one, no host is given the keys

  // A key that the printer lacks is left out of its reply. Each has a zero byte, which ends a key
  // that is mistaken for a text.
  std::optional<Key> hostKey = toKey("A1B2C300E5F60718293A4B5C6D7E8F90");
  std::optional<Key> dataKey = toKey("0FD1E2C3B400968778695A4B3C2D1EF0");
  std::optional<Key> lockKey = toKey("C47A19E8553B00D2916FAE0348BD27F6");

  // Both are stepped on each use. They are predictable so that tests can have known answers.
  std::uint64_t exponent = 0x1F2E3D4C5B6A7988;
  std::uint32_t nextNonce = 0x89ABCDEF;

  // Each serves once. They outlive a connection, since every command may come on a new one.
  std::optional<Key> sessionKey;
  std::array<std::optional<std::uint32_t>, 2> nonces;  // by NonceKind

  std::optional<std::int32_t> unlockTimeout;  // of the latest unlock; noted, but never run out
  bool memoryUnlocked = false;                // for one write
  std::string memory;
};

// Makes it a printer that wants jobs authenticated, can decrypt them, and knows this pass phrase.
void protect(State& state, std::string_view passPhrase);

// For a job's intake. Both throw a Refusal.
void authenticateHost(State& state, std::uint32_t nonce, ByteView hmac);
Bytes decryptJobData(const State& state, std::uint16_t encryption, Bytes message);

void exchangeKeys(Exchange& exchange);
void issueNonce(Exchange& exchange);
void reportKeys(Exchange& exchange);
void changeKeys(Exchange& exchange);
void performSignedAction(Exchange& exchange);
void reportSecureMemory(Exchange& exchange);
void writeSecureMemory(Exchange& exchange);

}  // namespace simulator
