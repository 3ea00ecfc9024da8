#include "simulator/topics/diagnostics.h"

#include "simulator/dispatch.h"
#include "simulator/xml.h"

namespace simulator {

void reportSensors(Exchange& exchange) {
  const State& state = exchange.state;
  const Report report("get_sensor_status");
  report.group("sensor_states")
      .add("door_open", yesOrNo(state.diagnostics.doorOpen))
      .add("card_edge_blocked", yesOrNo(state.cards.held.has_value()));
  const Element values = report.group("sensor_values")
                             .add("voltage_24", "24.1")
                             .add("print_head_temp", state.diagnostics.printheadTemperature);
  if (isRetransfer(state.identity.family)) values.add("platen_temp128", 35 * 128 + 64);
  addLaminatorSensors(report, state);
  exchange.reply.data = report.text();
}

void reportCardCounts(Exchange& exchange) {
  const Diagnostics& counts = exchange.state.diagnostics;
  const Report report("get_count");
  report.add("total_cards_done", counts.cardsDone)
      .add("total_cards_done_since_last_cleaning", counts.cardsSinceCleaning)
      .add("total_cards_rejected", counts.cardsRejected)
      .add("num_cards_in_reject_bin", counts.cardsInRejectBin);
  addLaminatorCounts(report, exchange.state);
  exchange.reply.data = report.text();
}

void clearRejectBin(Exchange& exchange) {
  require(std::string_view(exchange.document.text().get()) == "clear",
          Refusal::InvalidPayloadContent);
  exchange.state.diagnostics.cardsInRejectBin = 0;
}

void reportFreeRam(Exchange& exchange) {
  const Report report("get_free_ram");
  report.add("bytes_free", exchange.state.diagnostics.freeRam);
  exchange.reply.data = report.text();
}

void reportFreeFlash(Exchange& exchange) {
  const Report report("get_free_flash");
  report.add("bytes_free", exchange.state.diagnostics.freeFlash);
  exchange.reply.data = report.text();
}

void backUpMemory(Exchange& exchange) { ++exchange.state.diagnostics.memoryBackups; }

void reportI2cErrors(Exchange& exchange) {
  const Report report("i2c_error_stats");
  report.add("timeouts", 2).add("nacks", 5);
  exchange.reply.data = report.text();
}

void reportLog(Exchange& exchange) {
  const Request& request = exchange.request;
  auto& logs = exchange.state.diagnostics.logs;
  require(logs.contains(request.subCommand), Refusal::InvalidSubCommand);
  require(request.parameter2 <= 1, Refusal::InvalidParameter2);

  std::vector<std::string>& entries = logs.at(request.subCommand);
  const Report report("log");
  for (const std::string& entry : entries) report.add("entry", entry);
  exchange.reply.data = report.text();
  require(exchange.reply.data.size() <= request.word, Refusal::ResponseTooLarge);
  if (request.parameter2 == 1) entries.clear();
}

}  // namespace simulator
