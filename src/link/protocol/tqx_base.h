// Sends one TQX command over a stream and collects the answer.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/error.h"
#include "link/protocol/headers.h"
#include "link/protocol/stale_replies.h"
#include "link/stream/device_io_stream.h"

namespace tavrin {

// Over Ethernet: whether a command has a connection to itself, or shares the one that is open, if
// any, and leaves it open. Over USB it makes no difference.
enum class CloseComm { No, Yes };

inline constexpr std::uint32_t kDefaultBufferSize = 4096;

struct Command {
  CommandId id;
  std::uint32_t parameter = 0;
  // The two are sent as one payload, which spares putting an image behind its header in a copy.
  std::span<const std::uint8_t> prefix = {};
  std::span<const std::uint8_t> payload = {};
  // The most reply data that the caller takes.
  std::uint32_t bufferSize = kDefaultBufferSize;
  CloseComm closeComm = CloseComm::Yes;
  // The packets of an action are all kept apart by a pause, whichever command they belong to.
  bool continuesAction = false;
  // For a job's status, whose text form names the action that the raw form has as its payload.
  std::int32_t actionId = 0;
};

class TQXBase {
 public:
  // Puts the protocol's process-wide settings back to their defaults.
  explicit TQXBase(DeviceIOStream& stream);

  // Returns the reply data, which can come with a printer error. Starts by clearing the response
  // and the error.
  std::vector<std::uint8_t> sendCmdAndReadBuffer(const Command& command, TQXResponse& response,
                                                 Error& error);

  // Each opens a USB device, of which no reply to an earlier command is expected any more. A probe
  // only asks the printer who it is (DeviceIOStream::probe).
  bool openUsb(const DeviceAddress& address);
  bool probeUsb(const DeviceAddress& address);

 private:
  std::vector<std::uint8_t> exchangeOverUsb(const Command& command, TQXResponse& response,
                                            Error& error);
  std::vector<std::uint8_t> exchangeOverEthernet(const Command& command, TQXResponse& response,
                                                 Error& error);
  void connectAndSend(const Command& command, TQXResponse& response, Error& error);
  void sendText(const Command& command, TQXResponse& response, Error& error);
  void sendRaw(const Command& command, TQXResponse& response, Error& error);
  std::vector<std::uint8_t> readReplyData(const Command& command, std::uint32_t length,
                                          Error& error);
  std::span<const std::uint8_t> piece(const Command& command, std::size_t offset, std::size_t size);
  bool connect(std::uint16_t port);
  bool write(std::span<const std::uint8_t> bytes);

  DeviceIOStream& mStream;
  StaleReplies mStaleReplies{mStream};
  std::vector<std::uint8_t> mPacket;  // kept for its capacity
};

}  // namespace tavrin
