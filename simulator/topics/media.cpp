#include "simulator/topics/media.h"

#include "simulator/dispatch.h"
#include "simulator/xml.h"

namespace simulator {
namespace {

Element describe(const Element& element, const Roll& roll, const Identity& identity) {
  return element.add("type", roll.type)
      .add("pelko_part_number", roll.partNumber)
      .add("description", roll.description)
      .add("oem_country", identity.oemCountry)
      .add("initial_size", roll.initialSize)
      .add("panels_remaining", roll.remaining);
}

void describeKvRibbon(const Element& element, const Roll& roll, const Identity& identity) {
  const Element sequence = element.add("part_number", roll.partNumber).group("sequence");
  for (const char panel : roll.description) sequence.add("panel", panel);
  element.add("oem_country", identity.oemCountry)
      .add("initial_size", roll.initialSize)
      .add("ribbon_remaining", roll.remaining);
}

}  // namespace

// A roll that is used up raises no alarm, so that a benchmark can print for ever.
void Media::useForOneCard() {
  for (Roll* roll : {&ribbon, &film, &topLaminate, &bottomLaminate}) {
    if (roll->remaining > 0) --roll->remaining;
  }
}

Media mediaOf(Family family) {
  Media media{.ribbon = {1, "RB-1001", "YMCKO", 500, 480}};
  if (isRetransfer(family)) media.film = {2, "FM-2001", "Clear film", 1250, 1200};
  return media;
}

void reportMedia(Exchange& exchange) {
  const Media& media = exchange.state.media;
  const Identity& identity = exchange.state.identity;

  const Report report("get_media_status");
  const Element ribbon = report.group("ribbon");
  if (identity.family == Family::Kv) {
    describeKvRibbon(ribbon, media.ribbon, identity);
  } else {
    describe(ribbon, media.ribbon, identity).add("panel_current", "Y");
  }
  ribbon.add("diam_ribbon_payout", 51.75).add("diam_ribbon_takeup", 28.5);
  if (media.film.type != 0) {
    describe(report.group("film"), media.film, identity)
        .add("diam_film_payout", 60.25)
        .add("diam_film_takeup", 30.5);
  }
  if (exchange.state.capabilities.laminator != LaminatorType::None) {
    describe(report.group("top_laminate"), media.topLaminate, identity);
    describe(report.group("bottom_laminate"), media.bottomLaminate, identity);
  }
  exchange.reply.data = report.text();
}

}  // namespace simulator
