// What the printer says in the header of every reply.
#pragma once

#include <cstdint>

namespace tavrin {

struct TQXResponse {
  std::uint32_t dataLength = 0;
  std::uint8_t statusByte = 0;
  std::uint32_t errorCode = 0;
  std::uint32_t alarmCode = 0;
  std::uint32_t actionId = 0;
  std::uint32_t reservationToken = 0;

  bool flagBit0 = false;
  bool flagBit1 = false;
  bool flagBit2 = false;
  bool flagBit3 = false;
  bool passKeyEnabled = false;
  bool errorConditionFlag = false;
  bool encryptionEnabled = false;
  bool authEnabled = false;

  // Bit 2 says that UHF is connected.
  bool moreFlagBit0 = false;
  bool moreFlagBit1 = false;
  bool moreFlagBit2 = false;

  bool asksForClock() const { return moreFlagBit1 && !moreFlagBit0; }

  bool operator==(const TQXResponse&) const = default;
};

}  // namespace tavrin
