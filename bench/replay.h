// The least that a program could do to have a card printed: a recorded print, sent again.
#pragma once

#include "bench/recording.h"

namespace tavrin::bench {

// Makes the recording's connections, writes and pauses with blocking Winsock calls, and takes each
// reply whole. It locks, builds and parses nothing, and doesn't wait for the printer to close its
// side. Throws unless the printer accepts every packet and answers at the recorded length.
class Replay {
 public:
  explicit Replay(Recording recording);

  void run();

  // Of the job's sections with their headers, which is what encryption covers.
  simulator::Bytes jobData() const;

 private:
  void receive(const Socket& socket, std::size_t size);
  void signAnew(std::string_view nonceReply);

  Winsock mWinsock;
  Recording mSteps;
  simulator::Bytes mReply;
};

}  // namespace tavrin::bench
