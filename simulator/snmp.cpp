/*
 * Turns one SNMP datagram into the bytes of a reply. answerSnmp has parseGet check the message and
 * pick out its request id and OIDs, notes the exchange, and then lets respond look up the objects,
 * or respondSpoiled damage the reply when a fault strikes. Messages are nested BER elements, taken
 * apart from the outside in by read and built from the inside out by write. The parsed OIDs are
 * views into the datagram, which must outlive them.
 */
#include "simulator/snmp.h"

#include <fmt/core.h>

#include <initializer_list>
#include <optional>

#include "simulator/state.h"

namespace simulator {
namespace {

enum Tag : std::uint8_t {
  kInteger = 0x02,
  kOctetString = 0x04,
  kNull = 0x05,
  kOid = 0x06,
  kSequence = 0x30,
  kGetRequest = 0xA0,
  kGetResponse = 0xA2,
};

enum ErrorStatus : std::uint8_t { kNoError = 0, kNoSuchName = 2, kGeneralError = 5 };

constexpr std::string_view kCommunity = "public";

struct Unreadable {};

void expect(bool condition) {
  if (!condition) throw Unreadable{};
}

// Cuts one BER element off the front and returns its content.
ByteView read(ByteView& bytes, Tag tag) {
  const ByteView start = take(bytes, 2);
  expect(start.size() == 2 && start[0] == tag);
  std::size_t length = start[1];
  // From 0x80 up, the low bits count the length bytes that follow: 82 01 2C means 300. A bare 0x80
  // is refused for having none, and more than four are refused to keep the length within bounds.
  if (length >= 0x80) {
    const ByteView digits = take(bytes, length - 0x80);
    expect(!digits.empty() && digits.size() <= 4);
    length = 0;
    for (const std::uint8_t digit : digits) length = length << 8 | digit;
  }
  expect(length <= bytes.size());
  return take(bytes, length);
}

Bytes write(Tag tag, std::initializer_list<ByteView> parts) {
  std::size_t length = 0;
  for (const ByteView part : parts) length += part.size();
  Bytes bytes{tag};
  // Lengths below 0x80 take one byte, 200 becomes 81 C8 and 300 becomes 82 01 2C. There is no
  // longer form, so the content must stay within 65,535 bytes.
  if (length > 0xFF) {
    append(bytes, Bytes{0x82, static_cast<std::uint8_t>(length >> 8)});
  } else if (length >= 0x80) {
    bytes.push_back(0x81);
  }
  bytes.push_back(static_cast<std::uint8_t>(length));
  for (const ByteView part : parts) append(bytes, part);
  return bytes;
}

// BER integers are signed, so a zero byte goes in front when the top bit would be set: 127 stays
// 7F, 128 becomes 00 80.
Bytes writeInteger(std::uint64_t value) {
  Bytes digits{static_cast<std::uint8_t>(value)};
  while (value >= 0x80) digits.insert(digits.begin(), static_cast<std::uint8_t>(value >>= 8));
  return write(kInteger, {digits});
}

Bytes writeValue(const SnmpValue& value) {
  const auto* text = std::get_if<std::string>(&value);
  return text ? write(kOctetString, {asBytes(*text)}) : writeInteger(std::get<1>(value));
}

// Each byte carries seven bits, and a set top bit says that the arc goes on: 95 0B is 21 * 128 +
// 11 = 2699. The first number packs two arcs, so 2B, or 43, gives 1.3.
std::string dotted(ByteView oid) {
  std::string text;
  std::uint32_t arc = 0;
  for (const std::uint8_t byte : oid) {
    arc = arc << 7 | (byte & 0x7F);
    if (byte & 0x80) continue;
    text += text.empty() ? fmt::format("{}.{}", arc / 40, arc % 40) : fmt::format(".{}", arc);
    arc = 0;
  }
  return text;
}

struct Get {
  // A copy, unlike the OIDs, so that a fault can alter it.
  Bytes requestId;
  std::vector<ByteView> oids;
};

std::optional<Get> parseGet(ByteView datagram) try {
  ByteView message = read(datagram, kSequence);
  const ByteView version = read(message, kInteger);
  // Nothing may follow the message, and version 1 is written as 0.
  expect(datagram.empty() && version.size() == 1 && version[0] == 0);
  expect(asText(read(message, kOctetString)) == kCommunity);
  ByteView pdu = read(message, kGetRequest);
  Get get;
  append(get.requestId, read(pdu, kInteger));
  expect(!get.requestId.empty());
  read(pdu, kInteger);
  read(pdu, kInteger);
  for (ByteView bindings = read(pdu, kSequence); !bindings.empty();) {
    ByteView binding = read(bindings, kSequence);
    get.oids.push_back(read(binding, kOid));
    read(binding, kNull);
  }
  return get;
} catch (const Unreadable&) {
  return {};
}

std::optional<SnmpValue> lookUp(const State& state, const std::string& oid) {
  std::map<std::string, SnmpValue> objects = state.agent.objects;
  // insert leaves existing keys alone, so an object that the agent was given wins over the
  // built-in one.
  objects.insert({
      {"1.3.6.1.4.1.2699.1.2.1.1.2.0", 1U},  // the number of printers
      {"1.3.6.1.4.1.2699.1.2.1.2.1.1.3.1", state.identity.deviceId()},
      {"1.3.6.1.4.1.2699.1.2.1.2.1.1.6.1", 1U},  // the device index
      {"1.3.6.1.4.1.2699.1.2.1.3.1.1.4.1.1", state.agent.uri},
      {"1.3.6.1.4.1.2699.1.2.1.3.1.1.6.1.1", std::uint32_t{state.agent.rawPort}},
  });
  const auto found = objects.find(oid);
  if (found == objects.end()) return {};
  return found->second;
}

// One that reports an error names the objects without values.
Bytes writeResponse(const Get& get, const std::vector<SnmpValue>& values, ErrorStatus status,
                    std::size_t errorIndex) {
  Bytes bindings;
  for (std::size_t i = 0; i < get.oids.size(); ++i) {
    // values is read only when there is no error, so callers that report one may pass an empty
    // list.
    const Bytes value = status == kNoError ? writeValue(values[i]) : write(kNull, {});
    append(bindings, write(kSequence, {write(kOid, {get.oids[i]}), value}));
  }
  const Bytes pdu = write(kGetResponse, {write(kInteger, {get.requestId}), writeInteger(status),
                                         writeInteger(errorIndex), write(kSequence, {bindings})});
  return write(kSequence, {writeInteger(0), write(kOctetString, {asBytes(kCommunity)}), pdu});
}

Bytes respond(const State& state, const Get& get) {
  std::vector<SnmpValue> values;
  for (const ByteView oid : get.oids) {
    auto value = lookUp(state, dotted(oid));
    // The first unknown object fails the whole request. Its index counts from 1: if the third is
    // unknown, two values are stored and the index is 3.
    if (!value) return writeResponse(get, {}, kNoSuchName, values.size() + 1);
    values.push_back(std::move(*value));
  }
  return writeResponse(get, values, kNoError, 0);
}

Bytes respondWith(const Get& get, const std::string& text) {
  return writeResponse(get, std::vector<SnmpValue>(get.oids.size(), text), kNoError, 0);
}

SnmpAnswer respondSpoiled(const State& state, Get get, const Fault& fault) {
  SnmpAnswer answer{respond(state, get)};
  switch (fault.kind) {
    case FaultKind::PrinterError:
    case FaultKind::Busy: return {writeResponse(get, {}, kGeneralError, 1)};
    case FaultKind::Silent:
    case FaultKind::Cut: return {};
    case FaultKind::Oversized: return {respondWith(get, std::string(2000, ' '))};
    case FaultKind::Canned:
      if (fault.data.empty()) get.oids.clear();
      return {respondWith(get, fault.data)};
    // Still a well-formed answer, but to another request. back() relies on parseGet having refused
    // an empty id.
    case FaultKind::BadEcho: get.requestId.back() ^= 0x40; return {respond(state, get)};
    case FaultKind::Late: answer.delay = fault.delay; break;
    case FaultKind::BadSignature: answer.bytes.front() = '?'; break;
    case FaultKind::ShortHeader: answer.bytes.resize(8); break;
    case FaultKind::ShortData:
    case FaultKind::MalformedXml: answer.bytes.resize(answer.bytes.size() / 2); break;
    default: break;
  }
  return answer;
}

}  // namespace

SnmpAnswer answerSnmp(State& state, ByteView datagram, std::uint16_t port, Addressed addressed) {
  const std::optional<Get> get = parseGet(datagram);
  if (!get) return {};

  const bool multicast = addressed == Addressed::ByMulticast;
  ++state.record.exchanges;
  if (state.record.enabled) {
    SnmpRequest& noted = state.record.snmpRequests.emplace_back(SnmpRequest{port, multicast});
    for (const ByteView oid : get->oids) noted.oids.push_back(dotted(oid));
  }
  // The request is recorded before this, so one that goes unanswered still shows up, and no fault
  // is drawn for it.
  if (!state.agent.answers || (multicast && !state.agent.answersDiscovery)) return {};

  const std::optional<Fault> fault = state.faults.strike(Transport::Snmp, {});
  return fault ? respondSpoiled(state, *get, *fault) : SnmpAnswer{respond(state, *get)};
}

}  // namespace simulator
