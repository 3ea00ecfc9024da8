// Making the printer misbehave.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "simulator/protocol.h"

namespace simulator {

// In brackets: what becomes of an SNMP answer, where that differs.
enum class FaultKind {
  // The command is not carried out.
  PrinterError,  // refused with `code`, with `data` as its reply [genErr]
  Busy,          // refused with 3002 [genErr]
  Canned,        // succeeds with `data` as its reply [as each value; if empty, no bindings]
  Silent,        // never answered
  Cut,           // the connection is reset [never answered]
  HttpNotFound,  // status 404; strikes HTTP only

  // The command is carried out, and its reply is spoiled.
  Alarm,         // carries the alarm `code` [unharmed]
  Late,          // comes after `delay`
  ShortHeader,   // ends halfway through the header, and a network connection with it
  ShortData,     // likewise through the data, or through the header if there are none
  Oversized,     // the data are padded with blanks to `size` bytes [each value, to 2000]
  BadSignature,  // over HTTP, a status line that is none
  BadEcho,       // [another request id]
  MalformedXml,  // the second half of the data is missing, though the announced length is right
  LongHttpHead,  // a head of more than 1024 bytes; strikes HTTP only
};

inline constexpr int kAlways = -1;

// As in {.kind = FaultKind::Busy, .command = Code::GetStatus, .times = 3}.
struct Fault {
  FaultKind kind{};

  // Which exchanges count. With none of these given, each packet and each SNMP request does.
  std::optional<Code> command;
  std::optional<std::uint8_t> subCommand;
  std::optional<Transport> transport;

  int skip = 0;   // how many of them pass before it strikes
  int times = 1;  // how many it strikes, or kAlways

  std::uint16_t code = 3008;
  std::chrono::milliseconds delay{200};
  std::size_t size = 300'000;
  std::string data;
};

struct Faults {
  std::vector<Fault> pending;
  int struck = 0;

  // Counts an exchange, which for SNMP has no header. Of several faults that are due, the one
  // injected first strikes and the others wait their turn.
  std::optional<Fault> strike(Transport transport, const std::optional<Header>& header);
};

}  // namespace simulator
