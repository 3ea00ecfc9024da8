#include "simulator/xml.h"

#include <algorithm>

namespace simulator {
namespace {

bool hasBareAmpersand(std::string_view text) {
  constexpr std::string_view kReferences[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;", "&#"};
  for (auto at = text.find('&'); at != std::string_view::npos; at = text.find('&', at + 1)) {
    const auto startsHere = [&](std::string_view name) {
      return text.substr(at).starts_with(name);
    };
    if (std::ranges::none_of(kReferences, startsHere)) return true;
  }
  return false;
}

struct TextWriter : pugi::xml_writer {
  void write(const void* data, std::size_t size) override {
    text.append(static_cast<const char*>(data), size);
  }

  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
};

}  // namespace

bool parseXml(std::string_view text, pugi::xml_document& document) {
  // As a fragment, so that text outside the root is kept and can be objected to.
  constexpr unsigned kOptions =
      pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_fragment;
  return text.find('\0') == std::string_view::npos && !hasBareAmpersand(text) &&
         document.load_buffer(text.data(), text.size(), kOptions, pugi::encoding_utf8) &&
         document.first_child().type() == pugi::node_element &&
         document.first_child() == document.last_child();
}

std::string toText(const pugi::xml_document& document) {
  TextWriter writer;
  document.save(writer, "\t", pugi::format_indent | pugi::format_no_declaration);
  return writer.text;
}

}  // namespace simulator
