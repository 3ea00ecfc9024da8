// Configuration.txt, read and rewritten.
#include "core/settings.h"
#include "core/text.h"
#include "target.h"

void tavrin::fuzz(std::string_view input) {
  const Settings settings(input);
  require(Settings(settings.rewritten({})).lines() == settings.lines());

  // Whatever the file holds, a change takes effect and leaves the other settings as they were.
  const SettingChange changes[] = {{"TCPPort", "9101", KeyMatch::Anywhere}, {"CommDelay", "0.50"}};
  const Settings changed(settings.rewritten(changes));
  require(changed.integer("TCPPort") == 9101);
  require(changed.decimal("CommDelay") == 0.5F);
  const auto untouched = [](const Settings& all) {
    std::vector<std::string> lines = all.lines();
    std::erase_if(lines, [](const std::string& line) {
      return contains(line, "TCPPort") || contains(line, "CommDelay: ");
    });
    return lines;
  };
  require(untouched(changed) == untouched(settings));
}
