#include "link/enet/snmp_message.h"

#include <cryptopp/asn.h>
#include <cryptopp/filters.h>
#include <fmt/format.h>

#include <charconv>

#include "core/text.h"

namespace tavrin {
namespace {

using CryptoPP::BERGeneralDecoder;
using CryptoPP::BERSequenceDecoder;
using CryptoPP::DERGeneralEncoder;
using CryptoPP::DERSequenceEncoder;

constexpr std::uint32_t kVersion1 = 0;
constexpr std::string_view kCommunity = "public";

// The tags that SNMP adds to those of ASN.1.
constexpr std::uint8_t kIpAddress = 0x40;
constexpr std::uint8_t kCounter = 0x41;
constexpr std::uint8_t kGauge = 0x42;
constexpr std::uint8_t kTimeTicks = 0x43;
constexpr std::uint8_t kGetRequest = 0xA0;
constexpr std::uint8_t kGetResponse = 0xA2;

std::optional<CryptoPP::OID> parseOid(std::string_view text) {
  CryptoPP::OID oid;
  while (true) {
    const std::string_view digits = text.substr(0, text.find('.'));
    std::uint32_t arc = 0;
    const auto [stop, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), arc);
    if (failure != std::errc() || stop != digits.data() + digits.size()) return std::nullopt;
    oid += arc;
    if (digits.size() == text.size()) break;
    text.remove_prefix(digits.size() + 1);
  }
  // The first two arcs share one byte.
  const auto& arcs = oid.GetValues();
  if (arcs.size() < 2 || arcs[0] > 2 || arcs[1] >= 40) return std::nullopt;
  return oid;
}

std::uint32_t readUnsigned(BERGeneralDecoder& from, std::uint8_t tag = CryptoPP::INTEGER) {
  std::uint32_t number = 0;
  CryptoPP::BERDecodeUnsigned(from, number, tag);
  return number;
}

std::string readContent(BERGeneralDecoder& from, std::uint8_t tag) {
  std::string content;
  CryptoPP::BERDecodeTextString(from, content, tag);
  return content;
}

std::int64_t readSigned(BERGeneralDecoder& from) {
  const std::string content = readContent(from, CryptoPP::INTEGER);
  if (content.empty() || content.size() > sizeof(std::int64_t)) CryptoPP::BERDecodeError();
  const auto bytes = asBytes(content);
  std::int64_t number = bytes.front() >= 0x80 ? -1 : 0;
  for (const std::uint8_t byte : bytes) number = number * 256 + byte;
  return number;
}

std::string readOid(BERGeneralDecoder& from) {
  const CryptoPP::OID oid(from);
  return fmt::to_string(fmt::join(oid.GetValues(), "."));
}

std::string readValue(BERGeneralDecoder& from) {
  switch (const std::uint8_t tag = from.PeekByte()) {
    case CryptoPP::INTEGER: return fmt::to_string(readSigned(from));
    case kCounter:
    case kGauge:
    case kTimeTicks: return fmt::to_string(readUnsigned(from, tag));
    case CryptoPP::OCTET_STRING: {
      // An agent may send the terminator of a C string along.
      const std::string text = readContent(from, tag);
      return text.substr(0, text.find('\0'));
    }
    case CryptoPP::OBJECT_IDENTIFIER: return readOid(from);
    case kIpAddress: return fmt::to_string(fmt::join(asBytes(readContent(from, tag)), "."));
    default: readContent(from, tag); return {};
  }
}

SnmpResponse readResponse(CryptoPP::BufferedTransformation& from) {
  BERSequenceDecoder message(from);
  if (readUnsigned(message) != kVersion1) CryptoPP::BERDecodeError();
  readContent(message, CryptoPP::OCTET_STRING);  // the community

  SnmpResponse response;
  BERGeneralDecoder pdu(message, kGetResponse);
  response.requestId = readUnsigned(pdu);
  response.errorStatus = readUnsigned(pdu);
  readUnsigned(pdu);  // the error index

  BERSequenceDecoder bindings(pdu);
  while (!bindings.EndReached()) {
    BERSequenceDecoder binding(bindings);
    response.bindings.push_back({.oid = readOid(binding), .value = readValue(binding)});
    binding.MessageEnd();
  }
  bindings.MessageEnd();
  pdu.MessageEnd();
  message.MessageEnd();
  return response;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> encodeSnmpGet(std::uint32_t requestId,
                                                       std::span<const std::string> oids) {
  std::vector<std::uint8_t> datagram;
  CryptoPP::VectorSink sink(datagram);
  DERSequenceEncoder message(sink);
  CryptoPP::DEREncodeUnsigned(message, kVersion1);
  CryptoPP::DEREncodeOctetString(message, asBytes(kCommunity).data(), kCommunity.size());

  DERGeneralEncoder pdu(message, kGetRequest);
  CryptoPP::DEREncodeUnsigned(pdu, requestId);
  CryptoPP::DEREncodeUnsigned(pdu, 0U);  // the error status
  CryptoPP::DEREncodeUnsigned(pdu, 0U);  // the error index

  DERSequenceEncoder bindings(pdu);
  for (const std::string& text : oids) {
    const auto oid = parseOid(text);
    if (!oid) return std::nullopt;
    DERSequenceEncoder binding(bindings);
    oid->DEREncode(binding);
    CryptoPP::DEREncodeNull(binding);
    binding.MessageEnd();
  }
  bindings.MessageEnd();
  pdu.MessageEnd();
  message.MessageEnd();
  return datagram;
}

std::optional<SnmpResponse> decodeSnmpResponse(std::span<const std::uint8_t> datagram) {
  try {
    CryptoPP::StringStore store(datagram.data(), datagram.size());
    return readResponse(store);
  } catch (const CryptoPP::BERDecodeErr&) {
    return std::nullopt;
  }
}

}  // namespace tavrin
