#include "simulator/topics/reservation.h"

#include <algorithm>

#include "simulator/dispatch.h"

namespace simulator {
namespace {

enum Kind : std::uint8_t { kRelease = 0, kImmediate = 1, kPending = 2 };

}  // namespace

void reserve(Exchange& exchange) {
  auto& [holder, waiting, nextToken] = exchange.state.reservation;
  const std::uint8_t kind = exchange.request.subCommand;
  std::uint32_t token = exchange.request.word;
  require(kind <= kPending, Refusal::InvalidSubCommand);

  if (kind != kRelease && token == 0) {
    require(kind == kPending || holder == 0, Refusal::ReservationFailed);
    token = waiting.emplace_back(nextToken++);
  }
  require(token != 0 && (token == holder || std::ranges::count(waiting, token) > 0),
          Refusal::ReservationFailed);

  if (kind == kRelease) {
    std::erase(waiting, token);
    if (holder == token) holder = 0;
  } else {
    exchange.reply.actionId = token;
  }
  if (holder == 0 && !waiting.empty()) {
    holder = waiting.front();
    waiting.erase(waiting.begin());
  }
}

}  // namespace simulator
