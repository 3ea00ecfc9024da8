// A host that knows the wire and nothing of the library.
#pragma once

#include <string>
#include <string_view>

#include "simulator/connection.h"

namespace simulator {

inline std::string littleEndian(std::size_t value, int size) {
  std::string bytes;
  for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i));
  return bytes;
}

// `command` holds bytes 4 to 7 of the header, less any zeros at the end.
inline std::string packet(std::string command, std::uint32_t word = 0,
                          const std::string& payload = {}) {
  command.resize(4);
  return "TQX1" + command + littleEndian(word, 4) + littleEndian(payload.size(), 4) + payload;
}

inline int errorOf(const std::string& reply) {
  return static_cast<std::uint8_t>(reply.at(13)) | static_cast<std::uint8_t>(reply.at(14)) << 8;
}

// Sends bytes straight into a connection, and returns all that comes back.
inline std::string ask(Connection& connection, std::string_view bytes) {
  std::string reply;
  for (const Output& output : connection.receive(asBytes(bytes))) reply += asText(output.bytes);
  return reply;
}

}  // namespace simulator
