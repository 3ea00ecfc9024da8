// The binary headers of the TQX protocol. Every number in them is little-endian.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/error.h"
#include "link/protocol/codes.h"
#include "link/protocol/tqx_response.h"

namespace tavrin {

inline constexpr std::size_t kCmdHdrSize = 16;
inline constexpr std::size_t kRespHdrSize = 32;

// The command code and its three parameter bytes, which the response echoes.
struct CommandId {
  CommandCode code{};
  std::uint8_t first = 0;
  std::uint8_t second = 0;
  std::uint8_t third = 0;

  bool operator==(const CommandId&) const = default;
};

// Goes before each packet of a command.
struct TQXCmdHdr {
  CommandId id;
  std::uint32_t parameter = 0;
  std::uint32_t payloadLength = 0;  // of this packet

  std::array<std::uint8_t, kCmdHdrSize> encode() const;
};

struct TQXRespHdr {
  bool hasSignature = false;
  CommandId cmdEcho;
  std::uint8_t flagBits = 0;
  std::uint16_t errorCode = 0;
  std::uint8_t statusByte = 0;
  std::uint32_t reservationToken = 0;
  std::uint8_t moreFlagBits = 0;
  std::uint16_t alarmCode = 0;
  std::uint32_t actionId = 0;
  std::uint32_t dataLength = 0;

  static TQXRespHdr decode(std::span<const std::uint8_t, kRespHdrSize> bytes);
};

// Goes before each piece of job data, inside the payload of a write-data command.
struct TQWCmdHdr {
  JobCommand command{};
  std::uint16_t firstValue = 0;
  std::uint16_t secondValue = 0;
  std::uint32_t payloadLength = 0;

  std::array<std::uint8_t, kCmdHdrSize> encode() const;
};

std::array<std::uint8_t, 4> toLittleEndian(std::uint32_t value);

// Sets the error if the header carries the printer's own code, or else if it doesn't answer this
// command. The response is complete either way.
TQXResponse verifyResponseData(const CommandId& command, const TQXRespHdr& header, Error& error);

}  // namespace tavrin
