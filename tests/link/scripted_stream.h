// A stream that plays back what a test queues for it, and writes down what is done to it.
#pragma once

#include <fmt/core.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/text.h"
#include "link/stream/device_io_stream.h"

namespace tavrin {

// The reply to one packet. By default the announced length is that of the data, which works
// because data is declared, and so initialized, first. Setting it apart, say 4 for "ab", makes a
// reply that breaks off.
struct Answer {
  std::uint16_t error = 0;
  std::uint32_t actionId = 0;
  std::string data = {};
  std::uint32_t announced = static_cast<std::uint32_t>(data.size());
};

// Works without a device or a thread: write() remembers the command bytes of a raw header, and the
// next read() turns them into a reply if nothing is waiting. Reads then eat away at incoming, so
// the header and its data can be fetched in separate calls.
class ScriptedStream : public DeviceIOStream {
 public:
  explicit ScriptedStream(InterfaceType type) : mType(type) {}

  std::vector<DeviceAddress> devices;
  std::map<std::string, std::string> deviceIds;  // by path or address
  std::set<std::string> refused;                 // paths, and "address:port"
  std::string uri;

  // What is read. When it has run out, a header that was just written is answered with success.
  std::string incoming;
  // When this is false, a read with nothing queued gets no bytes, as from a silent printer.
  bool answersByItself = true;
  // Returned with a read that gets fewer bytes than it asked for. With None the caller has only
  // the count to go by.
  std::int32_t shortReadError = ErrorId::None;
  // Answers for the packets with these numbers, counted from 0.
  std::map<int, Answer> answers;

  std::vector<std::string> log;     // everything but the bytes, and pauses of no length
  std::vector<std::string> writes;  // the bytes
  // Where the written bytes lay, to tell whether they were copied on the way. The buffers may be
  // gone by now, so these are for comparing only.
  std::vector<const void*> writtenFrom;

  // Restarts the packet count, so answers set after this begin at 0 again. The connection, the
  // devices and the waiting bytes stay.
  void forget() {
    log.clear();
    writes.clear();
    writtenFrom.clear();
    answers.clear();
    mPackets = 0;
  }

  InterfaceType getInterfaceType() const override { return mType; }
  std::vector<DeviceAddress> enumerateDevices() override { return devices; }

  // A refused open leaves the stream closed, even if it was open before.
  bool open(const DeviceAddress& address) override {
    const std::string name = mType == InterfaceType::Usb
                                 ? address.name
                                 : fmt::format("{}:{}", address.name, address.port);
    log.push_back("open " + name);
    mOpened = refused.contains(name) ? "" : name;
    return isOpen();
  }

  bool isOpen() const override { return !mOpened.empty(); }

  // Waiting bytes belong to the connection and go with it. On a closed stream nothing happens, so
  // bytes queued before the first open survive.
  void close() override {
    if (!isOpen()) return;
    log.emplace_back("close");
    mOpened.clear();
    incoming.clear();
  }

  Transfer write(std::span<const std::uint8_t> bytes) override {
    if (!isOpen()) return {0, ErrorId::DeviceNotResponding};
    log.push_back(fmt::format("write {}", bytes.size()));
    writes.emplace_back(asText(bytes));
    writtenFrom.push_back(bytes.data());
    // Packet data is written separately and normally doesn't begin this way, so only headers are
    // counted.
    if (writes.back().starts_with("TQX1")) {
      mEcho = writes.back().substr(4, 4);
      ++mPackets;
    }
    return {bytes.size()};
  }

  Transfer read(std::span<std::uint8_t> buffer) override {
    log.push_back(fmt::format("read {}", buffer.size()));
    // A packet without an answer of its own gets a default one, which is success without data.
    // Clearing the echo afterwards limits each header to one reply.
    if (incoming.empty() && answersByItself && !mEcho.empty()) answer(answers[mPackets - 1]);
    mEcho.clear();
    const std::size_t count = take(buffer);
    return {count, count < buffer.size() ? shortReadError : ErrorId::None};
  }

  // Hands out the head up to and including its blank line and leaves the body to read(). Without a
  // blank line it gives what there is, up to the size of the buffer, and reports no error.
  Transfer readHttp(std::span<std::uint8_t> buffer) override {
    log.emplace_back("read head");
    const std::size_t end = std::min(incoming.find("\r\n\r\n"), incoming.size()) + 4;
    return {take(buffer.first(std::min(end, buffer.size())))};
  }

  void cancelIo() override {}

  void pause(std::chrono::milliseconds duration) override {
    if (duration.count() != 0) log.push_back(fmt::format("pause {}", duration.count()));
  }

  DeviceIdentity getIdentity() override { return parseDeviceId(deviceIds[mOpened]); }
  std::string getUri() const override { return uri; }

  // Answers only the first entry, with the device id kept for the address. An unknown address has
  // an empty id and counts as no reply.
  bool sendRecvSnmp(std::string_view address, std::uint16_t port, OidTable& table) override {
    log.push_back(fmt::format("snmp {}:{} {}", address, port, table.at(0).oid));
    table.at(0).value = deviceIds[std::string(address)];
    return !table.at(0).value.empty();
  }

 private:
  template <class Number>
  static std::string bytesOf(Number value) {
    return {reinterpret_cast<const char*>(&value), sizeof value};
  }

  // Builds the 32-byte header: signature 4, echo 4, zeros 5, error 2, zeros 9, action id 4 and
  // length 4, with the data behind it.
  void answer(const Answer& answer) {
    incoming = "TQX1" + mEcho + std::string(5, '\0') + bytesOf(answer.error) +
               std::string(9, '\0') + bytesOf(answer.actionId) + bytesOf(answer.announced) +
               answer.data;
  }

  std::size_t take(std::span<std::uint8_t> buffer) {
    const std::size_t count = incoming.copy(reinterpret_cast<char*>(buffer.data()), buffer.size());
    incoming.erase(0, count);
    return count;
  }

  InterfaceType mType;
  std::string mOpened;
  std::string mEcho;
  int mPackets = 0;
};

}  // namespace tavrin
