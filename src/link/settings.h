// The link's settings. They hold for the whole process, and follow the Job that set them last.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace tavrin {

inline constexpr std::int32_t kDefaultMaxPacketSize = 512'000;

struct LinkSettings {
  // The most payload bytes in one packet. Below 1 it stands for the default.
  std::atomic<std::int32_t> maxPacketSize = kDefaultMaxPacketSize;
  // The pause between packets and before each read.
  std::atomic<std::chrono::milliseconds> commDelay{};
  // Whether status requests may go by HTTP, and to which port.
  std::atomic<bool> port80Enabled = true;
  std::atomic<std::uint16_t> httpPort = 0;
  std::atomic<bool> snmpEnabled = false;

  // The link only keeps these, for the Job.
  std::atomic<std::uint32_t> spm = 0;
  std::atomic<std::chrono::milliseconds> readMagDataTimeout{};
  std::atomic<std::chrono::milliseconds> barcodeReadTimeout{};
};

inline LinkSettings& linkSettings() {
  static constinit LinkSettings settings;
  return settings;
}

}  // namespace tavrin
