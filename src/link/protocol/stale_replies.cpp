#include "link/protocol/stale_replies.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "core/text.h"

namespace tavrin {
namespace {

constexpr std::size_t kDiscardBufferSize = 65'536;

// A reply begins as its command does: with the signature and the echo.
bool holdsReplyTo(const CommandId& command, std::span<const std::uint8_t> bytes) {
  constexpr std::size_t kSharedSize = 8;
  const auto header = TQXCmdHdr{command}.encode();
  return contains(asText(bytes), asText(header).substr(0, kSharedSize));
}

}  // namespace

bool StaleReplies::clearTheWayFor(const CommandId& command) {
  if (mInStep) return true;
  const auto isOwed = [&] { return std::ranges::count(mOwed, command) > 0; };

  discardInput();
  if (isOwed()) {
    std::array<std::uint8_t, kRespHdrSize> header{};
    settleDebts(std::span(header).first(mStream.read(header).count));
    discardInput();
  }
  return !isOwed();
}

void StaleReplies::received(std::span<const std::uint8_t> header) {
  // With nothing else on its way this is the reply, however garbled.
  if (mInStep && !header.empty()) mOwed.clear();
  settleDebts(header);
}

// What has come is discarded at once as well, or it would be left for whoever opens the device
// next.
void StaleReplies::finish(bool failed) {
  mInStep = !failed && mOwed.empty();
  if (!mInStep) discardInput();
}

// The deadline is for a printer that never falls silent.
void StaleReplies::discardInput() {
  const auto deadline = std::chrono::steady_clock::now() + mStream.getReadTimeout();
  std::vector<std::uint8_t> buffer(kDiscardBufferSize);
  std::size_t count = 0;
  do {
    count = mStream.readLeftovers(buffer).count;
    settleDebts(std::span(buffer).first(count));
  } while (count == buffer.size() && std::chrono::steady_clock::now() < deadline);
}

// A printer that has answered one command won't answer an earlier one any more.
void StaleReplies::settleDebts(std::span<const std::uint8_t> bytes) {
  const auto answered =
      std::ranges::find_if(mOwed.rbegin(), mOwed.rend(),
                           [&](const CommandId& owed) { return holdsReplyTo(owed, bytes); });
  mOwed.erase(mOwed.begin(), answered.base());
}

}  // namespace tavrin
