// Writes XML in the printer's text form. This is the only place that escapes text.
#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/secret.h"

namespace tavrin {

// The text of an element or attribute: a string, a whole number in decimal, or "yes" or "no". An
// empty optional makes an absent value, whose element or attribute is left out.
class XmlValue {
 public:
  XmlValue() = default;

  template <std::convertible_to<std::string_view> Text>
  XmlValue(const Text& text) : mText(std::in_place, std::string_view(text)) {}

  template <std::integral Number>
    requires(!std::same_as<Number, bool>)
  XmlValue(Number number) : XmlValue(std::to_string(number)) {}

  template <std::same_as<bool> Flag>
  XmlValue(Flag flag) : XmlValue(flag ? "yes" : "no") {}

  template <class T>
  XmlValue(const std::optional<T>& value) : XmlValue(value ? XmlValue(*value) : XmlValue()) {}

  bool isPresent() const { return mText.has_value(); }
  std::string_view text() const { return mText ? mText->view() : std::string_view(); }

 private:
  std::optional<SecretString> mText;
};

inline XmlValue onlyIf(bool condition, const XmlValue& value) {
  return condition ? value : XmlValue();
}

inline XmlValue unlessEmpty(std::string_view text) { return onlyIf(!text.empty(), text); }

// An attribute, or an element that holds only text. Names are literals, here and in XmlElement.
struct XmlField {
  std::string_view name;
  XmlValue value;
};

using XmlFields = std::vector<XmlField>;

class XmlElement {
 public:
  explicit XmlElement(std::string_view name) : mName(name) {}

  // The new child stays valid as long as its parent.
  XmlElement& add(std::string_view name);

  // The descendant at a path such as "a/b", made where it is missing. An empty path is this one.
  XmlElement& findOrAdd(std::string_view path);

  // These three return the element itself.
  XmlElement& addLeaves(const XmlFields& leaves);
  XmlElement& addAttributes(const XmlFields& attributes);
  // An empty text is written as <e></e>, an absent one as <e/>.
  XmlElement& setText(XmlValue text);

  void write(SecretString& out, std::size_t depth) const;

 private:
  std::string_view mName;
  XmlFields mAttributes;
  XmlValue mText;
  std::list<XmlElement> mChildren;
};

using XmlFiller = std::function<void(XmlElement& root)>;

// The whole document, or an empty text when anything failed. Bytes above 127 go out as they are,
// whatever encoding is declared: printers expect that.
std::string writeDocument(std::string_view root, const XmlFiller& fill,
                          std::string_view encoding = "UTF-8") noexcept;

// The same for a document that carries a key.
SecretString writeSecretDocument(std::string_view root, const XmlFiller& fill) noexcept;

}  // namespace tavrin
