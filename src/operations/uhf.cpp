#include <bit>

#include "operations/failures.h"
#include "operations/helpers.h"

namespace tavrin {
namespace {

using namespace std::chrono_literals;

constexpr auto kConnectTimeout = 5000ms;
constexpr auto kConnectPause = 100ms;

// The constants of the challenge, which must match the printer's. A field is five bits from the
// given one up: four for the number of places, then one that is set for a turn to the right.
constexpr std::uint32_t kMixingConstant = 0x9E3779B9;
constexpr std::uint32_t kStatusMask = 0xFFFFFFFF;
constexpr int kChallengeField = 0;  // of the serial value; the others are of the turned challenge
constexpr int kConstantField = 0;
constexpr int kSerialField = 8;
constexpr int kStatusField = 16;

std::uint32_t turn(std::uint32_t value, std::uint32_t selector, int firstBit) {
  const std::uint32_t field = selector >> firstBit;
  const std::uint32_t places = field & 0x0F;
  return (field & 0x10) != 0 ? Helpers::rotateRight(value, places)
                             : Helpers::rotateLeft(value, places);
}

}  // namespace

std::uint32_t Helpers::rotateLeft(std::uint32_t value, std::uint32_t count) {
  return std::rotl(value, static_cast<int>(count % 32));
}

std::uint32_t Helpers::rotateRight(std::uint32_t value, std::uint32_t count) {
  return std::rotr(value, static_cast<int>(count % 32));
}

std::uint32_t Helpers::uhfChallengeAnswer(std::uint32_t challenge, std::uint32_t serialValue,
                                          std::uint32_t statusWord) {
  const std::uint32_t turned = turn(challenge, serialValue, kChallengeField);
  return turned ^ turn(kMixingConstant, turned, kConstantField) ^
         turn(serialValue, turned, kSerialField) ^
         turn(statusWord ^ kStatusMask, turned, kStatusField);
}

void Helpers::waitForUhfConnect(TQXResponse& response, Error& error) {
  const auto deadline = std::chrono::steady_clock::now() + kConnectTimeout;
  do {
    getResponseHeader(response, error);
    if (error.isError() || response.moreFlagBit2) return;
  } while (mHost.wait(kConnectPause) && std::chrono::steady_clock::now() < deadline);
  error.set(kHelpersComponent, ErrorId::TimedOut, Severity::Retry,
            "Timeout waiting for UHF connect.");
}

}  // namespace tavrin
