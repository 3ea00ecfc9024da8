#include "simulator/topics/job_document.h"

#include <algorithm>

#include "simulator/state.h"
#include "simulator/xml.h"

namespace simulator {
namespace {

struct ImageKind {
  std::string_view command;
  std::string_view graphicType;
};

constexpr ImageKind kImageKinds[] = {
    {"BTMP", "bmp"},       {"REDP", "redplane"},  {"GRNP", "greenplane"},
    {"BLUP", "blueplane"}, {"GRYP", "grayplane"}, {"MONP", "monoplane"},
};

std::string_view attribute(pugi::xml_node element, const char* name) {
  return element.attribute(name).value();
}

bool isNamedBy(const Image& image, pugi::xml_node graphic) {
  const auto* kind = std::ranges::find(kImageKinds, image.kind, &ImageKind::command);
  return std::to_string(image.reference) == graphic.text().get() &&
         kind->graphicType == attribute(graphic, "type");
}

CardOrder orderOf(pugi::xml_node card) {
  CardOrder order{.usesHeldCard = attribute(card, "source") == "2"};
  if (attribute(card, "read") == "mag") order.reader = Reader::Stripe;
  if (attribute(card, "read") == "barcode") order.reader = Reader::Barcode;

  const std::string_view destination = attribute(card, "destination");
  if (destination == "hold") order.exit.reset();
  if (destination == "reject") order.exit = Exit::RejectBin;
  if (destination == "feeder") order.exit = Exit::Feeder;

  for (const pugi::xml_node side : card.children("side")) {
    for (const pugi::xml_node track : side.child("magdata").children("track")) {
      const unsigned number = track.attribute("number").as_uint();
      require(number >= 1 && number <= order.tracks.size(), Refusal::JobDataError);
      order.tracks[number - 1] = track.text().get();
    }
  }
  return order;
}

}  // namespace

bool isImage(std::string_view command) {
  return std::ranges::count(kImageKinds, command, &ImageKind::command) > 0;
}

void readJobDocument(const State& state, Job& job) {
  pugi::xml_document document;
  require(parseXml(job.document, document), Refusal::JobXmlParseError);
  if (job.kind != JobKind::Card) return;

  const pugi::xml_node root = document.child("tqw_job");
  require(!root.empty(), Refusal::JobXmlParseError);
  const pugi::xml_node card = root.child("card");
  job.uuid = attribute(root, "number");
  job.copies = card.attribute("copies").as_int(1);
  require(job.copies > 0, Refusal::CopiesOutOfRange);
  job.order = orderOf(card);

  int printedSides = 0;
  for (const pugi::xml_node side : card.children("side")) {
    const std::string_view name = attribute(side, "name");
    require(name == "front" || name == "back", Refusal::JobDataError);
    if (side.child("print")) ++printedSides;
    job.encodesStripe |= !side.child("magdata").empty();
    for (const pugi::xml_node smart : side.children("smart")) {
      (smart.attribute("contactless") ? job.encodesContactless : job.encodesContact) = true;
    }
  }

  const Capabilities& fitted = state.capabilities;
  const std::string_view read = attribute(card, "read");
  require(printedSides <= (fitted.dualSided ? 2 : 1), Refusal::JobDataError);
  require(fitted.magEncoder != "none" || (!job.encodesStripe && read != "mag"),
          Refusal::NoMagneticEncoder);
  require(fitted.barcodeReader || read != "barcode", Refusal::NoBarcodeReader);
}

void requireNamedImages(const Job& job) {
  pugi::xml_document document;
  parseXml(job.document, document);
  const pugi::xml_node unmatched = document.find_node([&](pugi::xml_node node) {
    return std::string_view(node.name()) == "graphic" &&
           std::ranges::none_of(job.images,
                                [&](const Image& image) { return isNamedBy(image, node); });
  });
  require(unmatched.empty(), Refusal::IncompleteImageData);
}

}  // namespace simulator
