#include "link/protocol/headers.h"

namespace tavrin {
namespace {

constexpr std::uint32_t kCommandSignature = fourCharacters("TQX1");
constexpr std::uint32_t kJobSignature = fourCharacters("PLK1");

template <class Number>
void store(std::span<std::uint8_t> bytes, std::size_t offset, Number value) {
  for (std::size_t i = 0; i < sizeof(Number); ++i) {
    bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
}

template <class Number>
Number load(std::span<const std::uint8_t> bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < sizeof(Number); ++i) {
    value |= std::uint32_t{bytes[offset + i]} << (8 * i);
  }
  return static_cast<Number>(value);
}

bool isSet(std::uint8_t bits, int bit) { return (bits >> bit & 1) != 0; }

TQXResponse convertRespHdr(const TQXRespHdr& header) {
  return {.dataLength = header.dataLength,
          .statusByte = header.statusByte,
          .errorCode = header.errorCode,
          .alarmCode = header.alarmCode,
          .actionId = header.actionId,
          .reservationToken = header.reservationToken,
          .flagBit0 = isSet(header.flagBits, 0),
          .flagBit1 = isSet(header.flagBits, 1),
          .flagBit2 = isSet(header.flagBits, 2),
          .flagBit3 = isSet(header.flagBits, 3),
          .passKeyEnabled = isSet(header.flagBits, 4),
          .errorConditionFlag = isSet(header.flagBits, 5),
          .encryptionEnabled = isSet(header.flagBits, 6),
          .authEnabled = isSet(header.flagBits, 7),
          .moreFlagBit0 = isSet(header.moreFlagBits, 0),
          .moreFlagBit1 = isSet(header.moreFlagBits, 1),
          .moreFlagBit2 = isSet(header.moreFlagBits, 2)};
}

}  // namespace

std::array<std::uint8_t, kCmdHdrSize> TQXCmdHdr::encode() const {
  std::array<std::uint8_t, kCmdHdrSize> bytes{};
  store(bytes, 0, kCommandSignature);
  bytes[4] = static_cast<std::uint8_t>(id.code);
  bytes[5] = id.first;
  bytes[6] = id.second;
  bytes[7] = id.third;
  store(bytes, 8, parameter);
  store(bytes, 12, payloadLength);
  return bytes;
}

TQXRespHdr TQXRespHdr::decode(std::span<const std::uint8_t, kRespHdrSize> bytes) {
  return {.hasSignature = load<std::uint32_t>(bytes, 0) == kCommandSignature,
          .cmdEcho = {CommandCode{bytes[4]}, bytes[5], bytes[6], bytes[7]},
          .flagBits = bytes[12],
          .errorCode = load<std::uint16_t>(bytes, 13),
          .statusByte = bytes[15],
          .reservationToken = load<std::uint32_t>(bytes, 16),
          .moreFlagBits = bytes[20],
          .alarmCode = load<std::uint16_t>(bytes, 22),
          .actionId = load<std::uint32_t>(bytes, 24),
          .dataLength = load<std::uint32_t>(bytes, 28)};
}

std::array<std::uint8_t, kCmdHdrSize> TQWCmdHdr::encode() const {
  std::array<std::uint8_t, kCmdHdrSize> bytes{};
  store(bytes, 0, kJobSignature);
  store(bytes, 4, static_cast<std::uint32_t>(command));
  store(bytes, 8, firstValue);
  store(bytes, 10, secondValue);
  store(bytes, 12, payloadLength);
  return bytes;
}

std::array<std::uint8_t, 4> toLittleEndian(std::uint32_t value) {
  std::array<std::uint8_t, 4> bytes{};
  store(bytes, 0, value);
  return bytes;
}

TQXResponse verifyResponseData(const CommandId& command, const TQXRespHdr& header, Error& error) {
  if (header.errorCode != 0) {
    error.set("TQXBase", header.errorCode);
  } else if (!header.hasSignature) {
    error.set("TQXBase", ErrorId::BadSignature);
  } else if (header.cmdEcho != command) {
    error.set("TQXBase", ErrorId::BadCommandEcho);
  }
  return convertRespHdr(header);
}

}  // namespace tavrin
