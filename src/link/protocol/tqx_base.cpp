#include "link/protocol/tqx_base.h"

#include <algorithm>
#include <array>

#include "core/text.h"
#include "link/protocol/http_status.h"
#include "link/settings.h"

namespace tavrin {
namespace {

constexpr std::string_view kComponent = "TQXBase";
constexpr std::chrono::milliseconds kReconnectPause{25};

std::size_t maxPacketSize() {
  const std::int32_t size = linkSettings().maxPacketSize;
  return static_cast<std::size_t>(size >= 1 ? size : kDefaultMaxPacketSize);
}

bool hasTextForm(const Command& command) {
  return linkSettings().port80Enabled && command.id.code == CommandCode::GetStatus &&
         isXmlStatusRequest(StatusType{command.id.first}, command.actionId);
}

bool fallsBackToRaw(const Error& error) {
  const std::int32_t id = error.getID();
  return id == ErrorId::DeviceNotAvailable || id == ErrorId::DeviceNotResponding ||
         id == ErrorId::InsufficientData || id == ErrorId::InvalidCommand;
}

// Whether the rest of this reply could be taken for the next one. The library's ids lie above all
// of the printer's.
bool isOutOfStep(const TQXResponse& response, std::span<const std::uint8_t> data,
                 const Error& error) {
  return error.getID() >= ErrorId::DeviceNotOpen || data.size() != response.dataLength;
}

bool isAnswered(const Command& command) {
  return command.id.code != CommandCode::WriteData ||
         (ResponseMode{command.id.second} == ResponseMode::EveryPacket &&
          !(command.prefix.empty() && command.payload.empty()));
}

// Except for the file system, the printer takes the parameter word for the size of the host's
// buffer, even where the word also means something else.
std::uint32_t replyLimit(const Command& command) {
  return command.id.code == CommandCode::FileSystem
             ? command.bufferSize
             : std::min(command.bufferSize, command.parameter);
}

// From the file system this code is no failure: it says that more data follows.
bool saysMoreFollows(const Command& command, const Error& error) {
  return command.id.code == CommandCode::FileSystem && error.getID() == ErrorId::ResponseTooLarge;
}

}  // namespace

// The HTTP port is left alone: only Open sets it, and an open Job still needs it.
TQXBase::TQXBase(DeviceIOStream& stream) : mStream(stream) {
  LinkSettings& settings = linkSettings();
  settings.maxPacketSize = kDefaultMaxPacketSize;
  settings.commDelay = std::chrono::milliseconds::zero();
  settings.port80Enabled = true;
  settings.snmpEnabled = false;
}

std::vector<std::uint8_t> TQXBase::sendCmdAndReadBuffer(const Command& command,
                                                        TQXResponse& response, Error& error) {
  error.reset();
  response = {};
  return mStream.getInterfaceType() == InterfaceType::Usb
             ? exchangeOverUsb(command, response, error)
             : exchangeOverEthernet(command, response, error);
}

bool TQXBase::openUsb(const DeviceAddress& address) {
  mStaleReplies.forgiveDebts();
  return mStream.open(address);
}

bool TQXBase::probeUsb(const DeviceAddress& address) {
  mStaleReplies.forgiveDebts();
  return mStream.probe(address);
}

std::vector<std::uint8_t> TQXBase::exchangeOverUsb(const Command& command, TQXResponse& response,
                                                   Error& error) {
  if (!mStaleReplies.clearTheWayFor(command.id)) {
    error.set(kComponent, ErrorId::DeviceNotResponding);
    return {};
  }
  sendRaw(command, response, error);
  std::vector<std::uint8_t> data = readReplyData(command, response.dataLength, error);
  mStaleReplies.finish(isOutOfStep(response, data, error));
  return data;
}

std::vector<std::uint8_t> TQXBase::exchangeOverEthernet(const Command& command,
                                                        TQXResponse& response, Error& error) {
  connectAndSend(command, response, error);
  std::vector<std::uint8_t> data = readReplyData(command, response.dataLength, error);
  // An action keeps its connection in any case, to be ended on it.
  if (command.closeComm == CloseComm::Yes ||
      (isOutOfStep(response, data, error) && !command.continuesAction)) {
    mStream.close();
  }
  return data;
}

void TQXBase::connectAndSend(const Command& command, TQXResponse& response, Error& error) {
  if (command.closeComm == CloseComm::Yes && mStream.isOpen()) {
    mStream.close();
    mStream.pause(kReconnectPause);
  }

  if (!mStream.isOpen()) {
    // A printer that refuses the HTTP port is not tried on the raw one.
    const bool asText = hasTextForm(command);
    if (!connect(asText ? linkSettings().httpPort.load() : mStream.getPort())) {
      error.set(kComponent, ErrorId::DeviceNotAvailable);
      return;
    }
    if (asText) {
      sendText(command, response, error);
      if (!fallsBackToRaw(error)) return;
      error.reset();
      response = {};
      mStream.close();
      connect(mStream.getPort());  // if it fails, so does the first write
    }
  }
  sendRaw(command, response, error);
}

void TQXBase::sendText(const Command& command, TQXResponse& response, Error& error) {
  const std::string request = buildEnetRequest(StatusType{command.id.first}, command.actionId,
                                               mStream.getHost(), mStream.getUri());
  std::optional<TQXRespHdr> header;
  if (write(asBytes(request))) {
    std::array<std::uint8_t, kMaxHttpHeadSize> head{};
    const std::size_t length = mStream.readHttp(head).count;
    header = parseEnetResponseHeaders(asText(std::span(head).first(length)));
  }
  if (!header) {
    error.set(kComponent, ErrorId::DeviceNotResponding);
    return;
  }
  response = verifyResponseData(command.id, *header, error);
}

void TQXBase::sendRaw(const Command& command, TQXResponse& response, Error& error) {
  const std::size_t capacity = maxPacketSize();
  const std::size_t total = command.prefix.size() + command.payload.size();
  std::size_t sent = 0;
  do {
    if (sent != 0 || command.continuesAction) mStream.pause(linkSettings().commDelay);

    const std::size_t size = std::min(capacity, total - sent);
    const TQXCmdHdr header{command.id, command.parameter, static_cast<std::uint32_t>(size)};
    const bool begun = write(header.encode());
    if (begun && isAnswered(command)) mStaleReplies.expect(command.id);
    if (!begun || (size != 0 && !write(piece(command, sent, size)))) {
      error.set(kComponent, ErrorId::DeviceNotResponding);
      return;
    }
    sent += size;

    if (isAnswered(command)) {
      mStream.pause(linkSettings().commDelay);
      std::array<std::uint8_t, kRespHdrSize> answer{};
      const std::size_t count = mStream.read(answer).count;
      mStaleReplies.received(std::span(answer).first(count));
      if (count != answer.size()) {
        error.set(kComponent, ErrorId::DeviceNotResponding);
        return;
      }
      response = verifyResponseData(command.id, TQXRespHdr::decode(answer), error);
    }
  } while (sent < total && error.isOk());
}

// The data is read after a printer error as well, and the first failure is the one reported.
std::vector<std::uint8_t> TQXBase::readReplyData(const Command& command, std::uint32_t length,
                                                 Error& error) {
  if (length == 0) return {};

  std::int32_t failure = ErrorId::BufferOverflow;
  if (length <= replyLimit(command)) {
    mStream.pause(linkSettings().commDelay);
    std::vector<std::uint8_t> data(length);
    const Transfer transfer = mStream.read(data);
    if (transfer.count == length) return data;
    failure = transfer.error != ErrorId::None ? transfer.error : ErrorId::InsufficientData;
  }
  if (error.isOk() || saysMoreFollows(command, error)) error.set(kComponent, failure);
  return {};
}

// One packet's share of the prefix and the payload. It goes out in one write, so it is copied
// where it has some of both.
std::span<const std::uint8_t> TQXBase::piece(const Command& command, std::size_t offset,
                                             std::size_t size) {
  if (offset >= command.prefix.size()) {
    return command.payload.subspan(offset - command.prefix.size(), size);
  }
  const std::span<const std::uint8_t> head = command.prefix.subspan(offset);
  if (size <= head.size()) return head.first(size);

  const std::span<const std::uint8_t> tail = command.payload.first(size - head.size());
  mPacket.assign(head.begin(), head.end());
  mPacket.insert(mPacket.end(), tail.begin(), tail.end());
  return mPacket;
}

bool TQXBase::connect(std::uint16_t port) { return mStream.open({mStream.getHost(), port}); }

bool TQXBase::write(std::span<const std::uint8_t> bytes) {
  return mStream.write(bytes).count == bytes.size();
}

}  // namespace tavrin
