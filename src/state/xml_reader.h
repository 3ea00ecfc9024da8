// The frame for every XML document that the library reads. A parser lists rows, each of which
// binds a path to a target, and the frame walks the document past them.
#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/error.h"
#include "core/text.h"
#include "state/setting.h"

namespace pugi {
struct xml_node_struct;
}

namespace tavrin::xml {

inline constexpr std::string_view kComponent = "XMLParser";

// Callers keep the printer's texts in buffers of MAX_PATH characters.
inline constexpr std::size_t kMaxTextLength = 259;

class Element;
using Reader = std::function<void(Element)>;

struct Row {
  std::string_view path;  // "name" or "group/name", below the element that is walked
  Reader read;
};

// A view of one node. It and the texts that it hands out last as long as the call of read().
class Element {
 public:
  explicit Element(pugi::xml_node_struct* node) : mNode(node) {}

  std::string_view name() const;
  bool hasContent() const;

  // The first run of text, entities decoded, cut to `limit` characters.
  std::string_view text(std::size_t limit = kMaxTextLength) const;
  std::string wholeText() const;
  std::optional<std::string_view> attribute(const char* name) const;

  // Each name of the path selects the first child of that name. at() fails with XmlPathNotFound.
  std::optional<Element> find(std::string_view path) const;
  Element at(std::string_view path) const;

  std::vector<Element> children() const;
  std::vector<Element> descendants(std::string_view name) const;

  // Hands each element below this one that a row names to that row, in document order.
  void walk(const std::vector<Row>& rows) const;

  // The element as XML, a line for each child and a tab for each level. Fails with XmlParse if it
  // is nested absurdly deep.
  std::string serialize() const;

 private:
  pugi::xml_node_struct* mNode;
};

struct ReadOptions {
  bool ignoreMalformed = false;  // a text that isn't XML is no failure; the reader is not run
  bool keepLineEnds = false;     // CR and CR LF are not turned into LF
};

void parseAndRun(std::string_view text, Error& error, const Reader& reader, ReadOptions options);

// Parses the text and runs the reader on the document. Never throws: a failure, be it the parse's
// or the reader's, goes into `error`, which is otherwise left alone. What was stored stays stored.
void read(std::string_view text, Error& error, const auto& reader, ReadOptions options = {}) {
  parseAndRun(text, error, std::cref(reader), options);  // wrapping a reference can't fail
}

// The same for a reader of the element at the path, which must be there.
void read(std::string_view text, std::string_view path, Error& error, const auto& reader) {
  read(text, error, [&](Element document) { reader(document.at(path)); });
}

// The same for a reader that fills a fresh Result.
template <class Result>
Result readAt(std::string_view text, std::string_view path, Error& error, const auto& reader) {
  Result result{};
  read(text, path, error, [&](Element element) { reader(element, result); });
  return result;
}

std::int32_t readNumber(std::string_view text, std::string_view path, Error& error);

// A whole number keeps the low bits that fit its target; a text that is no number reads as 0.
template <class T>
T convert(std::string_view text) {
  if constexpr (std::integral<T>) {
    return static_cast<T>(toInt(text));
  } else if constexpr (std::floating_point<T>) {
    return toDouble(text);
  } else {
    return T(text);
  }
}

// Stores the text of the element at the path, if there is one; an empty element reads as "".
template <class T>
void readIfPresent(Element parent, std::string_view path, T& target) {
  if (const auto element = parent.find(path)) target = convert<T>(element->text());
}

// The readers for rows. Each keeps a reference to its target. All but limits() and group() pass
// over an element without content.

Reader ifContent(Reader reader);
Reader onText(std::function<void(std::string_view)> use);
Reader group(std::vector<Row> rows);

// A text or a number, by the target's type.
template <class T>
Reader value(T& target) {
  return onText([&target](std::string_view text) { target = convert<T>(text); });
}

// The same for a target that stays empty unless the element has content.
template <class T>
Reader value(std::optional<T>& target) {
  return onText([&target](std::string_view text) { target = convert<T>(text); });
}

// True for the keyword, false for any other text.
Reader flag(bool& target, std::string_view keyword);

// Any other text gives `otherwise`, or without one leaves the target as it is.
template <class T>
Reader choice(T& target, std::vector<std::pair<std::string_view, T>> keywords,
              std::optional<std::type_identity_t<T>> otherwise = {}) {
  return onText([&target, keywords = std::move(keywords), otherwise](std::string_view text) {
    target = otherwise.value_or(target);
    for (const auto& [keyword, meaning] : keywords) {
      if (text == keyword) target = meaning;
    }
  });
}

// The attributes "min" and "max".
template <class T>
Reader limits(Limits<T>& target) {
  return [&target](Element element) {
    if (const auto min = element.attribute("min")) target.min = convert<T>(*min);
    if (const auto max = element.attribute("max")) target.max = convert<T>(*max);
  };
}

template <class T, class Limit>
Reader setting(T& target, Limits<Limit>& targetLimits) {
  return ifContent([&target, &targetLimits](Element element) {
    target = convert<T>(element.text());
    limits(targetLimits)(element);
  });
}

template <class T, class Limit>
Reader setting(Setting<T, Limit>& target) {
  return setting(target.value, target);
}

}  // namespace tavrin::xml
