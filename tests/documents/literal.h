// Expected documents, written as literals.
#pragma once

#include <string>
#include <string_view>

namespace tavrin {

// The declaration and the body, in which two blanks at the start of a line stand for a tab. The
// body starts with the line feed that ends the declaration.
inline std::string literal(std::string_view body, std::string_view encoding = "UTF-8") {
  std::string text = R"(<?xml version="1.0" encoding=")" + std::string(encoding) + R"("?>)";
  while (!body.empty()) {
    const bool isIndent = body.starts_with("  ") && (text.back() == '\n' || text.back() == '\t');
    text += isIndent ? '\t' : body.front();
    body.remove_prefix(isIndent ? 2 : 1);
  }
  return text;
}

}  // namespace tavrin
