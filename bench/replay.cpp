#include "bench/replay.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "simulator/topics/identity.h"
#include "simulator/topics/security.h"

namespace tavrin::bench {
namespace {

using enum Step::Kind;
using simulator::asText;
using simulator::Bytes;
using simulator::Code;

constexpr std::string_view kSignature = "TQX1";
constexpr std::size_t kCommandHeaderSize = 16;
constexpr std::size_t kCodeOffset = 4;
constexpr std::size_t kWordOffset = 8;
constexpr std::size_t kErrorOffset = 13;
constexpr std::size_t kHmacOffset = 4;
constexpr std::size_t kSignedSize = 20;
constexpr std::string_view kNonceTag = "<nonce>";

void require(bool condition, const char* step) {
  if (!condition) throw std::runtime_error(std::string("The replay failed to ") + step);
}

// The payload, if there is any, is the next step.
bool isHeaderOf(Code code, const Step& step) {
  return step.kind == Send && step.bytes.size() == kCommandHeaderSize &&
         asText(step.bytes).starts_with(kSignature) && Code{step.bytes[kCodeOffset]} == code;
}

Socket connectTo(const SocketAddress& address) {
  Socket made(socket(address.family(), SOCK_STREAM, IPPROTO_TCP));
  require(made && setOption(made, IPPROTO_TCP, TCP_NODELAY, TRUE) &&
              connect(made.get(), address.get(), address.size) == 0,
          "connect");
  return made;
}

void sendAll(const Socket& socket, const Bytes& bytes) {
  const int size = static_cast<int>(bytes.size());
  require(send(socket.get(), reinterpret_cast<const char*>(bytes.data()), size, 0) == size, "send");
}

}  // namespace

Replay::Replay(Recording recording) : mSteps(std::move(recording)) {
  require(!jobData().empty(), "find a job in the recording");
}

void Replay::run() {
  Socket socket;
  for (const Step& step : mSteps) {
    switch (step.kind) {
      case Connect: socket = connectTo(step.address); break;
      case Send: sendAll(socket, step.bytes); break;
      case Receive: receive(socket, step.size); break;
      case Pause: Sleep(step.milliseconds); break;
      case Close: socket.reset(); break;
    }
  }
}

Bytes Replay::jobData() const {
  Bytes data;
  for (std::size_t i = 1; i < mSteps.size(); ++i) {
    if (isHeaderOf(Code::WriteData, mSteps[i - 1])) simulator::append(data, mSteps[i].bytes);
  }
  return data;
}

void Replay::receive(const Socket& socket, std::size_t size) {
  mReply.resize(size);
  for (std::size_t count = 0; count < size;) {
    auto* rest = reinterpret_cast<char*>(&mReply[count]);
    const int part = recv(socket.get(), rest, static_cast<int>(size - count), 0);
    require(part > 0, "receive");
    count += part;
    // A refusal is shorter than the recorded reply, whose rest would never come.
    if (count >= kErrorOffset + 2 && asText(mReply).starts_with(kSignature)) {
      require(simulator::readNumber<std::uint16_t>(mReply, kErrorOffset) == 0, "be accepted");
    }
  }
  if (const auto tag = asText(mReply).find(kNonceTag); tag != std::string_view::npos) {
    signAnew(asText(mReply).substr(tag + kNonceTag.size()));
  }
}

// A secured printer takes each nonce once, so these 24 bytes can't be sent as they were recorded.
void Replay::signAnew(std::string_view nonceReply) {
  static const simulator::Identity identity = identityOf(simulator::Family::Series8);
  static const simulator::Key key = *simulator::Security().hostKey;

  Bytes nonce;
  simulator::appendNumber<std::uint32_t>(nonce, std::stoul(std::string(nonceReply), nullptr, 16));
  Bytes message(identity.model.begin(), identity.model.end());
  simulator::appendNumber(message, identity.packedSerial().value_or(0));
  simulator::append(message, nonce);
  message.resize(kSignedSize);

  const auto header = std::ranges::find_if(
      mSteps, [](const Step& step) { return isHeaderOf(Code::StartAction, step); });
  std::ranges::copy(nonce, &header->bytes[kWordOffset]);
  std::ranges::copy(simulator::hmacSha1(key, message), &std::next(header)->bytes[kHmacOffset]);
}

}  // namespace tavrin::bench
