// Keeps the reply to one command from being taken for that to a later one, on USB. A network
// connection is simply closed after a failure, but a USB printer holds on to whatever the host has
// not read, even while the device is closed. Nothing here touches a link that hasn't failed.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "link/protocol/headers.h"
#include "link/stream/device_io_stream.h"

namespace tavrin {

class StaleReplies {
 public:
  explicit StaleReplies(DeviceIOStream& stream) : mStream(stream) {}

  // Before a command. False if it must not be sent, because the printer still owes the reply to an
  // earlier one with the same echo, and nothing would tell the two replies apart. The debt ends
  // when that reply comes, or the reply to any later command.
  bool clearTheWayFor(const CommandId& command);

  // A packet that the printer answers is on its way, and these bytes came as its response header.
  void expect(const CommandId& command) { mOwed.push_back(command); }
  void received(std::span<const std::uint8_t> header);

  // After a command. `failed` is false if the reply seemed sound and has been read to its end.
  void finish(bool failed);

  // For a device that is opened anew, which may be another printer or have been switched off.
  void forgiveDebts() { mOwed.clear(); }

 private:
  void discardInput();
  void settleDebts(std::span<const std::uint8_t> bytes);

  DeviceIOStream& mStream;
  std::vector<CommandId> mOwed;  // oldest first, as the printer answers
  bool mInStep = true;
};

}  // namespace tavrin
