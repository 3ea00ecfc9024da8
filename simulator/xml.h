// Reading the host's documents and writing the printer's.
#pragma once

#include <fmt/core.h>
#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace simulator {

// False unless the text is well formed. Stricter than pugixml, which lets a bare "&", a zero byte
// and a second root pass.
bool parseXml(std::string_view text, pugi::xml_document& document);

std::string toText(const pugi::xml_document& document);

// An element of a reply that is being written.
class Element {
 public:
  explicit Element(pugi::xml_node node) : mNode(node) {}

  // Adds a child with a text or a number in it, and returns this element.
  template <class T>
  Element add(const char* name, const T& value) const {
    mNode.append_child(name).text() = fmt::format("{}", value).c_str();
    return *this;
  }

  // Adds an empty child, and returns that.
  Element group(const char* name) const { return Element(mNode.append_child(name)); }

  pugi::xml_node node() const { return mNode; }

 private:
  mutable pugi::xml_node mNode;
};

// A reply, from its root down.
class Report : private pugi::xml_document, public Element {
 public:
  explicit Report(const char* root) : Element(append_child(root)) {}

  std::string text() const { return toText(*this); }
};

inline const char* yesOrNo(bool value) { return value ? "yes" : "no"; }

}  // namespace simulator
