#include "state/xml_reader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <new>

#include "core/secret.h"
#include "documents/xml_writer.h"

namespace tavrin::xml {
namespace {

// Printers nest a card four deep. The bound keeps the stack and the indentation small.
constexpr std::size_t kMaxSerializedDepth = 32;

bool isText(pugi::xml_node node) {
  return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

// Goes down only where a row leads, so the depth is the rows' and not the document's.
void walkBelow(pugi::xml_node parent, const std::string& prefix, const std::vector<Row>& rows) {
  for (const pugi::xml_node child : parent.children()) {
    const std::string path = prefix + child.name();
    const std::string groupPrefix = path + '/';
    bool isGroup = false;
    for (const Row& row : rows) {
      if (row.path == path) row.read(Element(child.internal_object()));
      isGroup = isGroup || row.path.starts_with(groupPrefix);
    }
    if (isGroup) walkBelow(child, groupPrefix, rows);
  }
}

void copyInto(XmlElement& copy, pugi::xml_node node, std::size_t depth) {
  if (depth > kMaxSerializedDepth) throw Error(kComponent, ErrorId::XmlParse);
  for (const pugi::xml_attribute attribute : node.attributes()) {
    copy.addAttributes({{attribute.name(), attribute.value()}});
  }
  for (const pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_element) copyInto(copy.add(child.name()), child, depth + 1);
  }
  copy.setText(unlessEmpty(Element(node.internal_object()).wholeText()));
}

}  // namespace

std::string_view Element::name() const { return pugi::xml_node(mNode).name(); }

bool Element::hasContent() const { return !pugi::xml_node(mNode).first_child().empty(); }

std::string_view Element::text(std::size_t limit) const {
  return std::string_view(pugi::xml_node(mNode).child_value()).substr(0, limit);
}

std::string Element::wholeText() const {
  std::string whole;
  for (const pugi::xml_node child : pugi::xml_node(mNode).children()) {
    if (isText(child)) whole += child.value();
  }
  return whole;
}

std::optional<std::string_view> Element::attribute(const char* name) const {
  const pugi::xml_attribute found = pugi::xml_node(mNode).attribute(name);
  if (found.empty()) return std::nullopt;
  return found.value();
}

// pugixml's own path lookup would go on to the next sibling of the same name.
std::optional<Element> Element::find(std::string_view path) const {
  pugi::xml_node node(mNode);
  while (!path.empty()) {
    const std::size_t length = std::min(path.find('/'), path.size());
    if (length > 0) node = node.child(std::string(path.substr(0, length)).c_str());
    path.remove_prefix(std::min(length + 1, path.size()));
  }
  if (node.empty()) return std::nullopt;
  return Element(node.internal_object());
}

Element Element::at(std::string_view path) const {
  if (const auto element = find(path)) return *element;
  throw Error(kComponent, ErrorId::XmlPathNotFound);
}

std::vector<Element> Element::children() const {
  std::vector<Element> all;
  for (const pugi::xml_node child : pugi::xml_node(mNode).children()) {
    all.emplace_back(child.internal_object());
  }
  return all;
}

std::vector<Element> Element::descendants(std::string_view name) const {
  std::vector<Element> found;
  // A search that never succeeds visits every node, and does so without recursion.
  pugi::xml_node(mNode).find_node([&](pugi::xml_node node) {
    if (name == node.name()) found.emplace_back(node.internal_object());
    return false;
  });
  return found;
}

void Element::walk(const std::vector<Row>& rows) const {
  walkBelow(pugi::xml_node(mNode), "", rows);
}

std::string Element::serialize() const {
  XmlElement copy(name());
  copyInto(copy, pugi::xml_node(mNode), 0);
  SecretString written;
  copy.write(written, 0);
  return std::string(written.view());
}

void parseAndRun(std::string_view text, Error& error, const Reader& reader, ReadOptions options) {
  unsigned flags = pugi::parse_default | pugi::parse_ws_pcdata_single;
  if (options.keepLineEnds) flags &= ~pugi::parse_eol;

  try {
    // A reply may hold keys. Parsed in place, its texts are only ever in this wiped buffer.
    SecretBytes buffer(text.begin(), text.end());
    pugi::xml_document document;
    // Naming the encoding keeps the bytes as they are, whatever the document declares.
    const pugi::xml_parse_status status =
        document.load_buffer_inplace(buffer.data(), buffer.size(), flags, pugi::encoding_utf8)
            .status;
    if (status == pugi::status_ok) {
      reader(Element(document.internal_object()));
    } else if (status == pugi::status_out_of_memory) {
      error.set(kComponent, ErrorId::OutOfMemory);
    } else if (!options.ignoreMalformed) {
      error.set(kComponent, ErrorId::XmlParse);
    }
  } catch (Error& failure) {
    error = std::move(failure);
  } catch (const std::bad_alloc&) {
    error.set(kComponent, ErrorId::OutOfMemory);
  } catch (...) {
    error.set(kComponent, ErrorId::Unexpected);
  }
}

std::int32_t readNumber(std::string_view text, std::string_view path, Error& error) {
  return readAt<std::int32_t>(
      text, path, error, [](Element element, auto& number) { number = toInt(element.text()); });
}

Reader ifContent(Reader reader) {
  return [reader = std::move(reader)](Element element) {
    if (element.hasContent()) reader(element);
  };
}

Reader onText(std::function<void(std::string_view)> use) {
  return ifContent([use = std::move(use)](Element element) { use(element.text()); });
}

Reader group(std::vector<Row> rows) {
  return [rows = std::move(rows)](Element element) { element.walk(rows); };
}

Reader flag(bool& target, std::string_view keyword) {
  return choice(target, {{keyword, true}}, false);
}

}  // namespace tavrin::xml
