// What the tests of the Device object share.
#pragma once

#include <fmt/core.h>

#include <array>
#include <ranges>

#include "system/printer_fixture.h"

namespace tavrin::test {

// Takes a result that the test doesn't look at.
template <class T>
T* spare() {
  static T value{};
  return &value;
}

inline Texts textsOf(std::span<const OutText> results) {
  Texts texts;
  for (const OutText& result : results) texts.push_back(result.str());
  return texts;
}

// A property's value as a script would print it, or the outcome of the failure.
inline std::string get(const Client& client, const std::string& property) {
  _variant_t value;
  const HRESULT result =
      invoke(client.device.Get(), _bstr_t(property.c_str()), DISPATCH_PROPERTYGET, {}, &value);
  return result == S_OK ? narrow(_bstr_t(value)) : outcome(result);
}

inline HRESULT put(const Client& client, const std::string& property, LONG value) {
  return invoke(client.device.Get(), _bstr_t(property.c_str()), DISPATCH_PROPERTYPUT, {value});
}

// A whole document: the elements of the path, one inside the other, and these lines in the last.
inline std::string document(std::string_view path, const Texts& lines,
                            const char* encoding = "UTF-8") {
  std::string text = fmt::format("<?xml version=\"1.0\" encoding=\"{}\"?>\n", encoding);
  std::string indent;
  std::string closing;
  for (const auto part : std::views::split(path, '/')) {
    const std::string_view name(part.begin(), part.end());
    text += fmt::format("{}<{}>\n", indent, name);
    closing.insert(0, fmt::format("{}</{}>\n", indent, name.substr(0, name.find(' '))));
    indent += '\t';
  }
  for (const std::string& line : lines) text += fmt::format("{}{}\n", indent, line);
  return text + closing;
}

// What the printer has received with that command since this was last asked, or the record cleared.
inline Texts takeDocuments(Rig& rig, Code code) {
  Texts documents;
  for (const simulator::Command& command : rig.printer.commands(code))
    documents.push_back(command.text());
  rig.printer.clearRecord();
  return documents;
}

inline std::vector<Code> codesReceived(const Rig& rig) {
  std::vector<Code> codes;
  for (const simulator::Command& command : rig.printer.commands()) codes.push_back(command.code);
  return codes;
}

inline void answerNext(Rig& rig, Code code, std::string data) {
  rig.printer.inject({.kind = FaultKind::Canned, .command = code, .data = std::move(data)});
}

// The results of GetRibbonParams or GetFilmParams, with bars between them.
inline std::string describeMedia(Client& client, decltype(&IDevice::GetRibbonParams) member) {
  std::array<LONG, 3> n{};
  std::array<OutText, 3> text;
  EXPECT_TRUE(ok(std::invoke(member, client.device.Get(), &n[0], &text[0], &text[1], &text[2],
                             &n[1], &n[2], &client.alarm)));
  return fmt::format("{}|{}|{}|{}|{}|{}", n[0], text[0].str(), text[1].str(), text[2].str(), n[1],
                     n[2]);
}

inline void fitWireless(State& state) { state.capabilities.wireless = true; }

}  // namespace tavrin::test
