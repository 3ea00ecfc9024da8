#include "simulator/topics/device_control.h"

#include <algorithm>

#include "simulator/dispatch.h"

namespace simulator {
namespace {

void moveCard(Exchange& exchange) {
  exchange.state.mechanism.cardMoves.emplace_back(exchange.document.text().get());
}

struct Row {
  std::string_view element;
  Handler handler;  // finds that element as the exchange's document
};

constexpr Row kActions[] = {
    {"laminator", controlLaminator},
    {"radio", startScan},
    {"reject_bin", clearRejectBin},
    {"transport", moveCard},
};

}  // namespace

void controlDevice(Exchange& exchange) {
  require(std::string_view(exchange.document.name()) == "device_control",
          Refusal::InvalidPayloadContent);
  exchange.document = exchange.document.first_child();
  const auto* row = std::ranges::find(kActions, exchange.document.name(), &Row::element);
  require(row != std::end(kActions), Refusal::InvalidPayloadContent);
  row->handler(exchange);
}

}  // namespace simulator
