#include "simulator/topics/files.h"

#include <ranges>

#include "simulator/dispatch.h"
#include "simulator/xml.h"

namespace simulator {
namespace {

constexpr std::size_t kLargestWrite = 32'768;
constexpr Refusal kNotFound = Refusal::InvalidPayloadContent;

enum Mode : std::uint8_t { kCreate = 0, kAppend = 1 };

std::string parentOf(const std::string& path) {
  const auto last = path.rfind('\\');
  return last == std::string::npos ? "" : path.substr(0, last);
}

// The header gives the length of the path that opens the payload, counting its NUL.
std::string takePath(const Request& request, ByteView& payload) {
  require(request.parameter2 > 1 && request.parameter2 <= payload.size(),
          Refusal::InvalidParameter2);
  const std::string_view path = asText(take(payload, request.parameter2));
  require(path.find('\0') == path.size() - 1, Refusal::InvalidPayloadContent);
  return std::string(path.substr(0, path.size() - 1));
}

std::string onlyPath(const Request& request) {
  ByteView payload = request.payload;
  std::string path = takePath(request, payload);
  require(payload.empty(), Refusal::InvalidPayloadLength);
  return path;
}

template <class Paths>
void addEntries(const Element& list, const Paths& paths, const std::string& directory) {
  for (const std::string& path : paths) {
    if (parentOf(path) != directory) continue;
    list.group("entry").add("name", path.substr(path.rfind('\\') + 1));
  }
}

// The chunk at the offset that the host asks for. Here "too large" says that more follows.
void serve(Exchange& exchange, std::string_view whole) {
  const std::size_t offset = exchange.request.word;
  require(offset <= whole.size(), Refusal::InvalidParameter3);
  Reply& reply = exchange.reply;
  reply.data = whole.substr(offset, exchange.state.files.chunkSize);
  if (offset + reply.data.size() < whole.size()) {
    reply.error = static_cast<std::uint16_t>(Refusal::ResponseTooLarge);
  }
}

}  // namespace

void listVolumes(Exchange& exchange) {
  const Report report("volumelist");
  addEntries(report, exchange.state.files.directories, "");
  serve(exchange, report.text());
}

void listDirectory(Exchange& exchange) {
  const Files& files = exchange.state.files;
  std::string directory = onlyPath(exchange.request);
  if (directory.ends_with('\\')) directory.pop_back();
  require(files.directories.contains(directory), kNotFound);

  const Report report("dirlist");
  addEntries(report.group("list_dirs"), files.directories, directory);
  addEntries(report.group("list_files"), std::views::keys(files.contents), directory);
  serve(exchange, report.text());
}

// This path has no NUL, and its length may be left out.
void readFile(Exchange& exchange) {
  const Request& request = exchange.request;
  require(request.parameter2 == 0 || request.parameter2 == request.payload.size(),
          Refusal::InvalidParameter2);
  const auto& contents = exchange.state.files.contents;
  const auto file = contents.find(std::string(asText(request.payload)));
  require(file != contents.end(), kNotFound);
  serve(exchange, asText(file->second));
}

void writeFile(Exchange& exchange) {
  const Request& request = exchange.request;
  Files& files = exchange.state.files;
  require(request.payload.size() <= kLargestWrite, Refusal::InvalidPayloadLength);
  require(request.parameter3 <= kAppend, Refusal::InvalidParameter3);
  ByteView data = request.payload;
  const std::string path = takePath(request, data);
  require(files.directories.contains(parentOf(path)) && !files.directories.contains(path),
          kNotFound);

  Bytes& file = files.contents[path];
  if (request.parameter3 == kCreate) file.clear();
  append(file, data);
}

void removeFile(Exchange& exchange) {
  require(exchange.state.files.contents.erase(onlyPath(exchange.request)) == 1, kNotFound);
}

}  // namespace simulator
