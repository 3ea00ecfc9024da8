#include "link/stream/device_io_stream.h"

#include <windows.h>

namespace tavrin {

// A plain sleep: dispatching messages in the middle of a command would let another one in.
void DeviceIOStream::pause(std::chrono::milliseconds duration) {
  if (duration.count() > 0) Sleep(static_cast<DWORD>(duration.count()));
}

}  // namespace tavrin
