#include "state/xml_parser.h"
#include "state/xml_reader.h"

namespace tavrin::XMLParser {
namespace {

using namespace xml;

std::vector<AvailableCard> readCards(Element list) {
  std::vector<AvailableCard> cards;
  for (const Element card : list.children()) {
    if (card.name() != "card" || cards.size() == JobVariables::kMaxCardTypes) break;
    const auto information = card.find("information");
    if (!information) continue;

    std::optional<std::int32_t> type;
    std::optional<std::string> description;
    for (const Element field : information->children()) {
      if (type && description) break;
      if (!field.hasContent()) continue;
      if (field.name() == "type") type = toInt(field.text());
      if (field.name() == "description") description = field.text();
    }
    if (type || description) {
      cards.push_back({type.value_or(0), description.value_or(""), card.serialize()});
    }
  }
  return cards;
}

}  // namespace

void parseCardTypes(std::string_view reply, JobVariables& job, Error& error) {
  read(reply, error, [&](Element document) {
    const auto list = document.find("/media/cards");
    job.availableCards = list ? readCards(*list) : std::vector<AvailableCard>();
  });
}

std::optional<MagCoercivity> parseCardCoercivity(std::string_view cardXml, Error& error) {
  std::optional<MagCoercivity> coercivity;
  read(cardXml, "/card/information", error, [&](Element information) {
    if (!equalsIgnoringCase(information.at("mag_stripe").text(), "yes")) return;
    const std::string_view text = information.at("coercivity").text();
    if (equalsIgnoringCase(text, "low")) coercivity = MagCoercivity::LowCo;
    if (equalsIgnoringCase(text, "high")) coercivity = MagCoercivity::HighCo;
  });
  return coercivity;
}

std::string buildCustomCardConfiguration(std::string_view reply, std::uint8_t cardNumber,
                                         Error& error) {
  std::string configuration;
  read(reply, error, [&](Element document) {
    const std::vector<Element> cards = document.descendants("card");
    if (cards.empty()) throw Error(kComponent, ErrorId::XmlPathNotFound);
    if (cardNumber < 1 || cardNumber > cards.size()) return;

    // A card that is empty or has attributes is not a custom card.
    const std::string card = cards[cardNumber - 1].serialize();
    if (card.starts_with("<card>")) {
      configuration = "<configuration>\n<cards>\n" + card + "</cards>\n</configuration>\n";
    }
  });
  return configuration;
}

}  // namespace tavrin::XMLParser
