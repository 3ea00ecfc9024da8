#include "simulator/topics/panel.h"

#include "simulator/dispatch.h"
#include "simulator/xml.h"

namespace simulator {
namespace {

constexpr int kLines = 7;
constexpr int kButtons = 3;

bool isOn(pugi::xml_attribute attribute) {
  const std::string_view value = attribute.value();
  require(value == "yes" || value == "no", Refusal::InvalidPayloadContent);
  return value == "yes";
}

void show(Panel& panel, pugi::xml_node message) {
  Panel shown = panel;  // all of the message, or nothing
  shown.locked = isOn(message.attribute("lock"));
  if (isOn(message.attribute("refresh"))) shown.lines.clear();
  for (const pugi::xml_node text : message.children("text")) {
    const int line = text.attribute("line").as_int(-1);
    require(line >= 0 && line < kLines, Refusal::InvalidPayloadContent);
    shown.lines[line] = text.text().get();
  }
  panel = std::move(shown);
}

}  // namespace

void operatePanel(Exchange& exchange) {
  const pugi::xml_node request = exchange.document.parent().child("display_message").child("ocp");
  require(!request.empty(), Refusal::InvalidPayloadContent);
  if (const pugi::xml_node button = request.child("button")) {
    const int number = button.text().as_int();
    require(number >= 1 && number <= kButtons, Refusal::InvalidPayloadContent);
    exchange.state.panel.buttonsPressed.push_back(number);
  } else {
    show(exchange.state.panel, request);
  }
}

void reportPanel(Exchange& exchange) {
  const Report report("display");
  for (const auto& [line, text] : exchange.state.panel.lines) {
    report.add("text", text).node().last_child().append_attribute("line") = line;
  }
  exchange.reply.data = report.text();
}

}  // namespace simulator
