// Expected documents, written as literals.
#pragma once

#include <string>
#include <string_view>

namespace tavrin {

// The lines, in which two blanks at the start stand for a tab. They begin with a line feed.
inline std::string indented(std::string_view lines) {
  std::string text;
  while (!lines.empty()) {
    const bool isIndent = lines.starts_with("  ") && (text.ends_with('\n') || text.ends_with('\t'));
    text += isIndent ? '\t' : lines.front();
    lines.remove_prefix(isIndent ? 2 : 1);
  }
  return text;
}

// The declaration, and after it the body's lines.
inline std::string literal(std::string_view body, std::string_view encoding = "UTF-8") {
  return R"(<?xml version="1.0" encoding=")" + std::string(encoding) + R"("?>)" + indented(body);
}

}  // namespace tavrin
