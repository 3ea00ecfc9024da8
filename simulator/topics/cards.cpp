/*
 * Moves cards through the printer for a job and keeps what was read. loadCard must come before
 * processCard, since it sees to the held card that processCard encodes, reads and may pass to
 * releaseCard. A reading is a copy that outlives its card, so reportReading can serve it later.
 */
#include "simulator/topics/cards.h"

#include "simulator/dispatch.h"
#include "simulator/xml.h"

namespace simulator {
namespace {

constexpr int kCardNotDetected = 4014;
constexpr int kNoBarcodeRead = 20003;

// GetData names the barcode, or some of the tracks with a bit for each.
constexpr std::uint8_t kBarcodeSource = 8;

void addTracks(const Element& mag, const Tracks& tracks, std::uint8_t wanted) {
  for (std::size_t index = 0; index < tracks.size(); ++index) {
    // Bit 0 stands for track 1, so a value of 5 picks tracks 1 and 3.
    if ((wanted >> index & 1) == 0) continue;
    mag.add(fmt::format("track{}", index + 1).c_str(), tracks[index]);
  }
}

}  // namespace

int loadCard(State& state, const Job& job) {
  if (job.order.usesHeldCard) return state.cards.held ? 0 : kCardNotDetected;
  releaseCard(state, Exit::Hopper);
  state.cards.held = state.cards.stock;
  return 0;
}

int processCard(State& state, const Job& job) {
  Cards& cards = state.cards;
  const CardOrder& order = job.order;
  if (!cards.held) return kCardNotDetected;

  // Encoding comes first, so a stripe reading includes what this job has just written.
  for (std::size_t index = 0; index < order.tracks.size(); ++index) {
    if (!order.tracks[index].empty()) cards.held->tracks[index] = order.tracks[index];
  }
  // A missing barcode sends the card to the reject bin even if it was to be held, and leaves the
  // earlier reading in place.
  if (order.reader == Reader::Barcode && cards.held->barcode.empty()) {
    releaseCard(state, Exit::RejectBin);
    return kNoBarcodeRead;
  }
  if (order.reader != Reader::None) cards.reading = {job.actionId, order.reader, *cards.held};
  if (order.exit) releaseCard(state, *order.exit);
  return 0;
}

void releaseCard(State& state, Exit exit) {
  Cards& cards = state.cards;
  if (!cards.held) return;
  cards.held.reset();
  if (!state.record.enabled) cards.exits.clear();
  cards.exits.push_back(exit);
  if (exit == Exit::RejectBin) {
    ++state.diagnostics.cardsRejected;
    ++state.diagnostics.cardsInRejectBin;
  }
  // With the transport empty, no job may still count as holding its card.
  for (Job& job : state.jobs.list) {
    if (job.position == "held") job.position = "not_in_printer";
  }
}

void reportReading(Exchange& exchange) {
  const std::uint8_t source = exchange.request.parameter2;
  require(source >= 1 && source <= kBarcodeSource, Refusal::InvalidParameter2);
  // 1 to 7 choose tracks and 8 the barcode. The stored reading must be of the same kind.
  const Reader reader = source == kBarcodeSource ? Reader::Barcode : Reader::Stripe;
  const std::optional<Reading>& reading = exchange.state.cards.reading;
  require(reading && reading->reader == reader, Refusal::ProcessingError);

  const Report report("data");
  report.node().append_attribute("action_id") = reading->actionId;
  if (reader == Reader::Stripe) {
    addTracks(report.group("mag"), reading->card.tracks, source);
  } else {
    pugi::xml_node barcode = report.group("barcode").node();
    barcode.append_attribute("type") = fmt::format("0x{:02X}", reading->card.symbology).c_str();
    barcode.text() = reading->card.barcode.c_str();
  }
  exchange.reply.data = report.text();
}

}  // namespace simulator
