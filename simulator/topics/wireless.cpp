/*
 * Answers requests about the radio, each of which is refused first if the printer has none. A scan
 * and its results are tied together by one counter, requestsSinceScan: startScan sets it to zero
 * and reportAccessPoints counts it up.
 */
#include "simulator/topics/wireless.h"

#include "simulator/dispatch.h"
#include "simulator/xml.h"

namespace simulator {
namespace {

Radio& fittedRadio(const Exchange& exchange) {
  require(exchange.state.capabilities.wireless, Refusal::ProcessingError);
  return exchange.state.radio;
}

}  // namespace

void reportWirelessStatus(Exchange& exchange) {
  fittedRadio(exchange);
  const Configuration& settings = exchange.state.configuration;
  const Report report("get_wireless_status");
  report.add("state", settings.value("wireless/radio") == "enabled" ? "connected" : "off")
      .add("ssid", settings.value("wireless/ssid"))
      .add("rssi", -52);
  report.group("in").add("octets", 81'000);
  report.group("out").add("octets", 9400);
  exchange.reply.data = report.text();
}

void reportRadioStatus(Exchange& exchange) {
  fittedRadio(exchange);
  const Report report("get_wireless_radio_status");
  report.add("failed", 1).add("retry", 12).add("txframe", 640);
  exchange.reply.data = report.text();
}

void startScan(Exchange& exchange) {
  Radio& radio = fittedRadio(exchange);
  require(std::string_view(exchange.document.text().get()) == "scan",
          Refusal::InvalidPayloadContent);
  radio.requestsSinceScan = 0;
}

void reportAccessPoints(Exchange& exchange) {
  Radio& radio = fittedRadio(exchange);
  const Report report("AccessPoints");
  // Before a scan the counter is empty, so nothing is counted or listed. With requestsPerScan at
  // 1, the first request after a scan makes it 1 and gets an empty report; the second makes it 2
  // and gets the networks, as do later ones until a new scan.
  if (radio.requestsSinceScan && ++*radio.requestsSinceScan > radio.requestsPerScan) {
    for (const std::string& name : radio.networksInReach)
      report.group("AccessPoint").add("ssid", name);
  }
  exchange.reply.data = report.text();
}

}  // namespace simulator
