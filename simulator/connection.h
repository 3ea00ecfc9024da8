// One host's line to the printer, whatever carries it: bytes in, bytes out.
#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include "simulator/dispatch.h"
#include "simulator/printer.h"

namespace simulator {

// What the carrier is to do: wait, send the bytes, and then perhaps end the connection.
struct Output {
  enum class Then { Continue, Close, Cut };

  std::chrono::milliseconds delay{0};
  Bytes bytes;
  Then then = Then::Continue;  // over USB never Close, and Cut only for FaultKind::Cut
};

// For one thread at a time. The printer must outlive it.
class Connection {
 public:
  Connection(Printer& printer, Transport transport);
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  // The host is gone, and its unfinished job with it.
  ~Connection();

  // Takes the host's next bytes, cut up in any way, and answers each request that they complete.
  std::vector<Output> receive(ByteView bytes);

 private:
  // These consume what they can use of the bytes.
  std::optional<Output> receivePacket(ByteView& bytes);
  std::optional<Output> receiveHttp(ByteView& bytes);

  std::optional<Output> answer(const Request& request, std::optional<Refusal> refusal = {});
  Reply carryOut(State& state, const Request& request, const std::optional<Fault>& fault);
  Traffic& traffic(Record& record) const;
  void note(Bytes Traffic::* direction, ByteView bytes);

  Printer& mPrinter;
  Transport mTransport;
  int mNumber = 0;
  Session mSession;
  Bytes mHead;  // over HTTP, the whole request
  Bytes mPayload;
};

}  // namespace simulator
