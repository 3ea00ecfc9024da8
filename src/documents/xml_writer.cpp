#include "documents/xml_writer.h"

#include <fmt/core.h>

#include <algorithm>
#include <utility>

#include "core/trace.h"

namespace tavrin {
namespace {

enum class Context { Text, Attribute };

// A reader turns a raw tab or line end in an attribute into a blank. Text keeps every other byte
// as it is: the printer takes a binary track's control bytes raw.
bool needsReference(char character, Context context) {
  return context == Context::Attribute && static_cast<unsigned char>(character) < ' ';
}

void writeEscaped(SecretString& out, std::string_view text, Context context) {
  for (const char character : text) {
    if (character == '&') {
      out += "&amp;";
    } else if (character == '<') {
      out += "&lt;";
    } else if (character == '>') {
      out += "&gt;";
    } else if (character == '"' && context == Context::Attribute) {
      out += "&quot;";
    } else if (needsReference(character, context)) {
      out += fmt::format("&#{};", static_cast<int>(character));
    } else {
      out += character;
    }
  }
}

void writeAttributes(SecretString& out, const XmlFields& attributes) {
  for (const auto& [name, value] : attributes) {
    if (!value.isPresent()) continue;
    out += fmt::format(" {}=\"", name);
    writeEscaped(out, value.text(), Context::Attribute);
    out += '"';
  }
}

template <class Text>
Text writeOrEmpty(std::string_view rootName, const XmlFiller& fill, std::string_view encoding) {
  try {
    XmlElement root(rootName);
    fill(root);

    SecretString out("<?xml");
    writeAttributes(out, {{"version", "1.0"}, {"encoding", encoding}});
    out += "?>\n";
    root.write(out, 0);
    return Text(std::move(out));
  } catch (...) {
    DebugTrace("A document could not be written; its empty text tells the caller.");
    return {};
  }
}

}  // namespace

XmlElement& XmlElement::add(std::string_view name) { return mChildren.emplace_back(name); }

XmlElement& XmlElement::findOrAdd(std::string_view path) {
  if (path.empty()) return *this;
  const std::string_view name = path.substr(0, path.find('/'));
  path.remove_prefix(std::min(name.size() + 1, path.size()));

  const auto child = std::ranges::find(mChildren, name, &XmlElement::mName);
  return (child != mChildren.end() ? *child : add(name)).findOrAdd(path);
}

XmlElement& XmlElement::addLeaves(const XmlFields& leaves) {
  for (const auto& [name, value] : leaves) {
    if (value.isPresent()) add(name).setText(value);
  }
  return *this;
}

XmlElement& XmlElement::addAttributes(const XmlFields& attributes) {
  mAttributes.insert(mAttributes.end(), attributes.begin(), attributes.end());
  return *this;
}

XmlElement& XmlElement::setText(XmlValue text) {
  mText = std::move(text);
  return *this;
}

void XmlElement::write(SecretString& out, std::size_t depth) const {
  const std::string indent(depth, '\t');
  out += fmt::format("{}<{}", indent, mName);
  writeAttributes(out, mAttributes);
  if (!mText.isPresent() && mChildren.empty()) {
    out += "/>\n";
    return;
  }

  // The text follows the start tag at once even when there are children, as the printer wants of
  // the name in an action document.
  out += '>';
  writeEscaped(out, mText.text(), Context::Text);
  if (!mChildren.empty()) {
    out += '\n';
    for (const XmlElement& child : mChildren) child.write(out, depth + 1);
    out += indent;
  }
  out += fmt::format("</{}>\n", mName);
}

std::string writeDocument(std::string_view root, const XmlFiller& fill,
                          std::string_view encoding) noexcept {
  return writeOrEmpty<std::string>(root, fill, encoding);
}

SecretString writeSecretDocument(std::string_view root, const XmlFiller& fill) noexcept {
  return writeOrEmpty<SecretString>(root, fill, "UTF-8");
}

}  // namespace tavrin
