// The contract between the protocol and a transport, USB or Ethernet.
//
// The device mutexes let one thread at a time use a stream. The exceptions, which any thread may
// call at any time, are isOpen, cancelIo, and the connection state and time-outs.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/error.h"
#include "link/device_id.h"
#include "link/transfer.h"

namespace tavrin {

enum class InterfaceType { Usb, Ethernet };

inline constexpr std::uint16_t kDefaultRawPort = 9100;

// Where a printer is.
struct DeviceAddress {
  std::string name;        // a device-interface path, or a network address or host name
  std::uint16_t port = 0;  // the TCP port; 0 stands for kDefaultRawPort

  bool operator==(const DeviceAddress&) const = default;
};

class DeviceIOStream {
 public:
  DeviceIOStream() = default;
  DeviceIOStream(const DeviceIOStream&) = delete;
  DeviceIOStream& operator=(const DeviceIOStream&) = delete;
  virtual ~DeviceIOStream() = default;

  virtual InterfaceType getInterfaceType() const = 0;

  // The printers that the transport can reach now, at most 256; none if the search fails. The name
  // of a VKR KV printer on the network has "J" appended. The host, the port and the URI neither
  // narrow the search nor are changed by it.
  virtual std::vector<DeviceAddress> enumerateDevices() = 0;

  // Opens the link for exclusive use, whether or not the printer was enumerated. After a failure,
  // a name that is too long included, the stream is closed.
  virtual bool open(const DeviceAddress& address) = 0;
  virtual bool isOpen() const = 0;
  // Does nothing on a closed stream.
  virtual void close() = 0;

  // Each moves the whole span unless the link fails or its time-out passes. Neither throws.
  virtual Transfer write(std::span<const std::uint8_t> bytes) = 0;
  virtual Transfer read(std::span<std::uint8_t> buffer) = 0;

  // Makes the transfer that another thread is waiting in fail soon. It doesn't affect later ones,
  // so whoever needs that thread to end calls it until the thread has ended.
  virtual void cancelIo() = 0;

  // Leaves the link silent for one of the protocol's short pauses.
  virtual void pause(std::chrono::milliseconds duration);

  // Connected after every successful open. Whoever notices that the printer has gone clears it.
  virtual ConnectionState getConnectionState() const { return mConnectionState; }
  virtual void setConnectionState(ConnectionState state) { mConnectionState = state; }

  // How long one wait for the printer may last.
  std::chrono::milliseconds getReadTimeout() const { return mReadTimeout; }
  void setReadTimeout(std::chrono::milliseconds timeout) { mReadTimeout = timeout; }
  std::chrono::milliseconds getWriteTimeout() const { return mWriteTimeout; }
  void setWriteTimeout(std::chrono::milliseconds timeout) { mWriteTimeout = timeout; }

  // USB only: who the open printer says it is. Empty while closed.
  virtual DeviceIdentity getIdentity() { return {}; }

  // USB only: opens the link, as open does, to ask the printer who it is. The connection state, and
  // which printer's removal and return it follows, stay as the last open left them.
  virtual bool probe(const DeviceAddress& address) { return open(address); }

  // USB only: reads until the buffer is full or the printer has been silent for a moment.
  virtual Transfer readLeftovers(std::span<std::uint8_t> /*buffer*/) { return {}; }

  // The rest is for Ethernet only.

  // The printer that commands go to, and its raw port. The protocol connects to it as needed.
  const std::string& getHost() const { return mHost; }
  void setHost(std::string host) { mHost = std::move(host); }
  std::uint16_t getPort() const { return mPort != 0 ? mPort : kDefaultRawPort; }
  void setPort(std::uint16_t port) { mPort = port; }

  // Reads the head of an HTTP reply, up to and including its empty line, or until the buffer is
  // full or the link fails. The body is left for read.
  virtual Transfer readHttp(std::span<std::uint8_t> /*buffer*/) { return {}; }

  // One SNMP GET that fills in the table's values. Throws Error 65017 without the SNMP mutex.
  virtual bool sendRecvSnmp(std::string_view /*address*/, std::uint16_t /*port*/,
                            OidTable& /*table*/) {
    return false;
  }

  // What the path of an HTTP request begins with.
  virtual std::string getUri() const { return {}; }
  // Asks the host for the URI of its printer with this serial number, keeps it for getUri and
  // returns it. Without a match the result is empty and the kept URI stays.
  virtual std::string discoverDeviceUri(std::string_view /*serialNumber*/) { return {}; }

 private:
  std::atomic<ConnectionState> mConnectionState = ConnectionState::Disconnected;
  std::atomic<std::chrono::milliseconds> mReadTimeout{std::chrono::seconds(10)};
  std::atomic<std::chrono::milliseconds> mWriteTimeout{std::chrono::seconds(5)};
  std::string mHost;
  std::uint16_t mPort = 0;
};

}  // namespace tavrin
