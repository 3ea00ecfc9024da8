#include "state/xml_parser.h"
#include "state/xml_reader.h"

namespace tavrin::XMLParser {
namespace {

using namespace xml;

// A listing keeps one character more of a name than other replies keep of a text.
constexpr std::size_t kMaxNameLength = 260;

void appendNames(Element list, Lines& names) {
  list.walk({{"entry/name",
              ifContent([&](Element name) { names.emplace_back(name.text(kMaxNameLength)); })}});
}

Lines readListing(std::string_view reply, std::string_view path, Error& error) {
  Lines names;
  read(reply, error, [&](Element document) {
    if (const auto list = document.find(path)) appendNames(*list, names);
  });
  return names;
}

}  // namespace

Lines parseVolumeList(std::string_view reply, Error& error) {
  return readAt<Lines>(reply, "/volumelist", error, [](Element list, Lines& names) {
    appendNames(list, names);
    for (std::string& name : names) name += '\\';
  });
}

Lines parseDirectoryList(std::string_view reply, Error& error) {
  return readListing(reply, "/dirlist/list_dirs", error);
}

Lines parseFileList(std::string_view reply, Error& error) {
  return readListing(reply, "/dirlist/list_files", error);
}

}  // namespace tavrin::XMLParser
