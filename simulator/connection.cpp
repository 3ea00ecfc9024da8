/*
 * Turns the host's stream of bytes into requests, and their results into bytes for the carrier.
 * receive() gathers a request until it is complete, and answer() has it carried out, records it
 * and encodes the reply. The printer's state is reached only through change() and inspect(), while
 * the session and the half-received request belong to one connection. A fault can act twice:
 * carryOut() may put a made-up result in place of the real work, and encodeSpoiled() may damage
 * the answer.
 */
#include "simulator/connection.h"

#include <algorithm>
#include <utility>

#include "simulator/http.h"

namespace simulator {
namespace {

constexpr std::string_view kSignature = "TQX1";
constexpr std::size_t kHeaderSize = 16;
// 256 MiB. The length field could announce almost 4 GiB, which receivePacket() would otherwise
// reserve.
constexpr std::size_t kLargestPayload = 256 << 20;

// Bytes 0 to 3 are the signature and 12 to 15 the payload's length, both of which receivePacket()
// reads itself.
Header decodeHeader(ByteView bytes) {
  return {Code{bytes[4]}, bytes[5], bytes[6], bytes[7], readNumber<std::uint32_t>(bytes, 8)};
}

// The order of the calls is the layout on the wire, and the type of each field sets its width. A
// wider type in Reply would shift all that follows.
Bytes encodeHeader(const Header& echo, const Reply& reply) {
  Bytes bytes(kSignature.begin(), kSignature.end());
  appendNumber(bytes, static_cast<std::uint8_t>(echo.code));
  appendNumber(bytes, echo.subCommand);
  appendNumber(bytes, echo.parameter2);
  appendNumber(bytes, echo.parameter3);
  appendNumber(bytes, std::uint32_t{0});
  appendNumber(bytes, reply.flags);
  appendNumber(bytes, reply.error);
  appendNumber(bytes, reply.statusByte);
  appendNumber(bytes, reply.reservationToken);
  appendNumber(bytes, reply.moreFlags);
  appendNumber(bytes, std::uint8_t{0});
  appendNumber(bytes, reply.alarm);
  appendNumber(bytes, reply.actionId);
  appendNumber(bytes, static_cast<std::uint32_t>(reply.data.size()));
  return bytes;
}

// WriteData is answered only on demand, through parameter2. This holds for a refused one too.
bool wantsReply(const Header& header) {
  return header.code != Code::WriteData || header.parameter2 != 0;
}

Output encode(Transport transport, const Header& echo, const Reply& reply) {
  Output output{.bytes = transport == Transport::Http ? encodeHttpHead(echo, reply)
                                                      : encodeHeader(echo, reply)};
  append(output.bytes, asBytes(reply.data));
  return output;
}

Output encodeSpoiled(Transport transport, Header echo, Reply reply, const Fault& fault) {
  // These faults change the reply before it is encoded, so the header agrees with the altered
  // data: a halved document is announced with its halved length. The second switch works on the
  // finished bytes, where header and data may disagree.
  switch (fault.kind) {
    case FaultKind::Alarm: reply.alarm = fault.code; break;
    case FaultKind::Oversized: reply.data.resize(fault.size, ' '); break;
    case FaultKind::MalformedXml: reply.data.resize(reply.data.size() / 2); break;
    case FaultKind::BadEcho: echo.subCommand ^= 0x80; break;
    default: break;
  }

  Output output = encode(transport, echo, reply);
  const std::size_t headSize = output.bytes.size() - reply.data.size();
  switch (fault.kind) {
    case FaultKind::Silent: return {};
    case FaultKind::HttpNotFound: return {.bytes = encodeHttpFailure(HttpFailure::NotFound)};
    case FaultKind::Late: output.delay = fault.delay; break;
    case FaultKind::LongHttpHead: lengthenHttpHead(output.bytes); break;
    case FaultKind::BadSignature:
      std::fill_n(output.bytes.begin(), transport == Transport::Http ? 15 : 4, '?');
      break;
    case FaultKind::ShortHeader:
    case FaultKind::ShortData:
      // With 100 bytes of data, the header still announces 100 but only 50 follow. Without data
      // there is nothing to halve, so the head is cut instead.
      output.bytes.resize(fault.kind == FaultKind::ShortHeader || reply.data.empty()
                              ? headSize / 2
                              : headSize + reply.data.size() / 2);
      output.then = Output::Then::Close;
      break;
    default: break;
  }
  return output;
}

}  // namespace

Connection::Connection(Printer& printer, Transport transport)
    : mPrinter(printer), mTransport(transport) {
  mPrinter.change([this](State& state) {
    mNumber = ++state.record.connectionsMade;
    ++state.record.connectionsOpen;
    // Makes the entry right away, so that a host that never sends anything shows up as well.
    if (state.record.enabled) traffic(state.record);
  });
}

Connection::~Connection() {
  mPrinter.change([this](State& state) {
    dropAction(state, mSession);
    --state.record.connectionsOpen;
    // Goes through the existing entries instead of calling traffic(), which would make a new one
    // if the record had been cleared.
    for (Traffic& entry : state.record.connections) entry.closed |= entry.number == mNumber;
  });
}

std::vector<Output> Connection::receive(ByteView bytes) {
  note(&Traffic::received, bytes);
  std::vector<Output> outputs;
  while (!bytes.empty()) {
    auto output = mTransport == Transport::Http ? receiveHttp(bytes) : receivePacket(bytes);
    // Either the request is still incomplete or it wants no reply. In the second case further
    // requests may follow in the same bytes.
    if (!output) continue;
    // Whatever follows a request that ends the connection is dropped. This comes before the change
    // for USB below, where the line stays up but the rest must go all the same.
    if (output->then != Output::Then::Continue) bytes = {};
    if (mTransport == Transport::Usb && output->then == Output::Then::Close) {
      output->then = Output::Then::Continue;
    }
    note(&Traffic::sent, output->bytes);
    outputs.push_back(std::move(*output));
  }
  return outputs;
}

std::optional<Output> Connection::receivePacket(ByteView& bytes) {
  // The head may come in pieces. Once it is whole, this takes nothing more, and later calls go
  // straight on to the payload.
  append(mHead, take(bytes, kHeaderSize - mHead.size()));
  if (mHead.size() < kHeaderSize) return {};

  Request request{decodeHeader(mHead)};
  const std::size_t length = readNumber<std::uint32_t>(mHead, 12);
  const bool inSync = asText(mHead).starts_with(kSignature);
  if (!inSync || length > kLargestPayload) {
    // There is no telling where the next packet begins.
    mHead.clear();
    // Without a wanted reply there is no output, but the connection has to be closed even so.
    Output output = answer(request, inSync ? Refusal::InvalidPayloadLength : Refusal::OutOfSync)
                        .value_or(Output{});
    output.then = Output::Then::Close;
    return output;
  }

  // A payload that arrives in one piece, or is empty, is used where it lies. One of 1000 bytes
  // that comes as 600 and 400 is put together in mPayload.
  if (mPayload.empty() && bytes.size() >= length) {
    request.payload = take(bytes, length);
  } else {
    mPayload.reserve(length);
    append(mPayload, take(bytes, length - mPayload.size()));
    if (mPayload.size() < length) return {};
    request.payload = mPayload;
  }
  // The request may refer to mPayload, which therefore is cleared only afterwards.
  std::optional<Output> output = answer(request);
  mHead.clear();
  mPayload.clear();
  return output;
}

std::optional<Output> Connection::receiveHttp(ByteView& bytes) {
  // Takes all the bytes and parses the collected text from its start each time, until it holds a
  // whole request.
  append(mHead, std::exchange(bytes, {}));
  const std::string uri = mPrinter.inspect([](const State& state) { return state.agent.uri; });
  const std::optional<HttpRequest> http = parseHttpRequest(asText(mHead), uri);
  if (!http) return {};
  mHead.clear();
  if (http->failure) return Output{.bytes = encodeHttpFailure(*http->failure)};
  return answer({http->header, http->payload});
}

std::optional<Output> Connection::answer(const Request& request, std::optional<Refusal> refusal) {
  std::optional<Fault> fault;
  Reply reply;
  mPrinter.change([&](State& state) {
    ++state.record.exchanges;
    if (refusal) {
      reply.error = static_cast<std::uint16_t>(*refusal);
    } else {
      // A request refused for its framing neither meets a fault nor reaches a handler.
      fault = state.faults.strike(mTransport, request);
      reply = carryOut(state, request, fault);
    }
    stampReply(state, reply);
    if (!state.record.enabled) return;
    // The payload is copied, as the request only borrows bytes that are gone after receive().
    state.record.commands.push_back({request,
                                     {request.payload.begin(), request.payload.end()},
                                     mTransport,
                                     mNumber,
                                     reply.error,
                                     std::chrono::steady_clock::now()});
  });

  // Comes before the question of a reply, so that a cut also strikes a WriteData that wants none.
  if (fault && fault->kind == FaultKind::Cut) return Output{.then = Output::Then::Cut};
  if (!wantsReply(request)) return {};
  return fault ? encodeSpoiled(mTransport, request, std::move(reply), *fault)
               : encode(mTransport, request, reply);
}

Reply Connection::carryOut(State& state, const Request& request,
                           const std::optional<Fault>& fault) {
  if (!fault) return dispatch(state, mSession, request);
  Reply reply;
  switch (fault->kind) {
    case FaultKind::Canned: reply.data = fault->data; break;
    case FaultKind::PrinterError:
      reply.error = fault->code;
      reply.data = fault->data;
      break;
    case FaultKind::Busy: reply.error = static_cast<std::uint16_t>(Refusal::Busy); break;
    case FaultKind::Silent:
    case FaultKind::Cut:
    case FaultKind::HttpNotFound: break;
    // The remaining faults spoil only the answer: the request is really carried out, and the host
    // can't tell from the damaged reply.
    default: return dispatch(state, mSession, request);
  }
  // However it fares, EndAction is the last that a host says about an action.
  if (request.code == Code::EndAction) dropAction(state, mSession);
  return reply;
}

// The entry is made anew when a test has cleared the record.
Traffic& Connection::traffic(Record& record) const {
  auto& all = record.connections;
  // Searches from the newest entry.
  const auto found = std::ranges::find(all.rbegin(), all.rend(), mNumber, &Traffic::number);
  return found != all.rend() ? *found : all.emplace_back(Traffic{mNumber, mTransport});
}

void Connection::note(Bytes Traffic::* direction, ByteView bytes) {
  mPrinter.change([&](State& state) {
    if (state.record.enabled) append(traffic(state.record).*direction, bytes);
  });
}

}  // namespace simulator
