// The network transport: one TCP connection at a time to a printer.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "link/transfer.h"
#include "platform/socket.h"

namespace tavrin {

// One thread at a time uses it; any thread may call isOpen and cancelIo.
class ENETPrinter {
 public:
  using Timeout = std::chrono::milliseconds;

  // Turns the process's SNMP switch off and forgets its device index.
  ENETPrinter();
  ~ENETPrinter();

  // The addresses at which the host could take a TCP connection; none if it doesn't resolve.
  static AddressList getAddressInfo(const std::string& host, const char* service = nullptr);

  // Ends any earlier connection, and connects to the host's first address.
  bool open(const std::string& host, std::uint16_t port, Timeout timeout);
  bool isOpen() const { return mIsOpen; }
  // Waits up to five seconds for the printer to close its side too.
  void close();

  // The time-out runs once until the printer takes the first bytes, and once for all the others.
  Transfer write(std::span<const std::uint8_t> bytes, Timeout timeout);
  // The time-out starts anew whenever bytes arrive.
  Transfer read(std::span<std::uint8_t> buffer, Timeout timeout);
  // As read, but stops after the empty line of an HTTP head. A full buffer without it is a failure.
  Transfer readHttp(std::span<std::uint8_t> buffer, Timeout timeout);

  // Ends the wait that another thread is in.
  void cancelIo() { mCancelled = true; }

 private:
  bool connect(const addrinfo& address, Timeout timeout);
  Transfer receiveSome(std::span<std::uint8_t> buffer, Deadline deadline);
  template <class Object>
  bool await(Readiness (*awaitReady)(const Object&, Deadline), const Object& object,
             Deadline deadline) const;

  Winsock mWinsock;
  Socket mSocket;
  Handle mReceived{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
  std::vector<std::uint8_t> mUnread;  // what arrived behind an HTTP head
  std::atomic<bool> mIsOpen = false;
  std::atomic<bool> mCancelled = false;
};

}  // namespace tavrin
