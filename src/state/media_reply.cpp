#include "state/xml_parser.h"
#include "state/xml_reader.h"

namespace tavrin::XMLParser {
namespace {

using namespace xml;

constexpr std::size_t kMaxPanelLength = 9;
constexpr std::size_t kPanelLetter = 4;  // its place in "1/2 K"

// The rows that all media share, after those of one kind.
std::vector<Row> mediaRows(Media& media, std::vector<Row> rows = {}) {
  rows.insert(rows.end(), {
                              {"type", value(media.type)},
                              {"pelko_part_number", value(media.partNumber)},
                              {"description", value(media.description)},
                              {"oem_country", value(media.oemCountry)},
                              {"initial_size", value(media.initialSize)},
                              {"panels_remaining", value(media.panelsRemaining)},
                          });
  return rows;
}

// A half panel goes by its letter alone, but "1/2 YMCKO" is a name.
std::string_view panelName(std::string_view panel) {
  if (!panel.starts_with('1')) return panel.substr(0, kMaxPanelLength);
  if (panel.size() <= kPanelLetter) return {};
  return panel[kPanelLetter] == 'Y' ? panel.substr(0, kMaxPanelLength)
                                    : panel.substr(kPanelLetter, 1);
}

std::string describeRibbon(Element sequence, bool hasPartNumber) {
  std::string panels;
  sequence.walk({{"panel", onText([&](std::string_view panel) { panels += panelName(panel); })}});
  if (panels == "K") return hasPartNumber ? "MONO BLACK" : "MONOCHROME";
  if (panels == "W" && hasPartNumber) return "MONO WHITE";
  if (panels == "KO" && hasPartNumber) return "KrO";
  return panels.substr(0, kMaxTextLength);
}

// These printers list the ribbon's panels in place of a description.
std::vector<Row> dunmirRibbonRows(RibbonData& ribbon) {
  const auto readSequence = [&ribbon](Element sequence) {
    ribbon.description = describeRibbon(sequence, !ribbon.partNumber.empty());
  };
  return {
      {"part_number", value(ribbon.partNumber)},
      {"sequence", ifContent(readSequence)},
      {"oem_country", value(ribbon.oemCountry)},
      {"initial_size", value(ribbon.initialSize)},
      {"ribbon_remaining", value(ribbon.panelsRemaining)},
  };
}

bool readMedia(Element document, std::string_view path, const std::vector<Row>& rows) {
  const auto section = document.find(path);
  if (section) section->walk(rows);
  return section.has_value();
}

}  // namespace

void parseRibbonData(std::string_view reply, ConfigurationVariables& config, Error& error) {
  RibbonData& ribbon = config.ribbon;
  read(reply, "/get_media_status/ribbon", error, [&](Element section) {
    section.walk(config.isDunmir
                     ? dunmirRibbonRows(ribbon)
                     : mediaRows(ribbon, {{"panel_current", value(ribbon.panelCurrent)}}));
    section.walk({
        {"diam_ribbon_payout", value(ribbon.payoutDiameter)},
        {"diam_ribbon_takeup", value(ribbon.takeupDiameter)},
    });
    config.ribbonDataValid = true;
  });
}

void parseFilmData(std::string_view reply, ConfigurationVariables& config, Error& error) {
  FilmData& film = config.film;
  const auto readFilm = [&](Element document) {
    const auto rows = mediaRows(film, {{"diam_film_payout", value(film.payoutDiameter)},
                                       {"diam_film_takeup", value(film.takeupDiameter)}});
    if (readMedia(document, "/get_media_status/film", rows)) config.filmDataValid = true;
  };
  read(reply, error, readFilm, {.ignoreMalformed = true});
}

void parseLaminateData(std::string_view reply, ConfigurationVariables& config, Error& error) {
  const auto readLaminates = [&](Element document) {
    if (readMedia(document, "/get_media_status/top_laminate", mediaRows(config.topLaminateMedia)) &&
        readMedia(document, "/get_media_status/bottom_laminate",
                  mediaRows(config.bottomLaminateMedia))) {
      config.laminateDataValid = true;
    }
  };
  read(reply, error, readLaminates, {.ignoreMalformed = true});
}

}  // namespace tavrin::XMLParser
