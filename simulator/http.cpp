/*
 * Translates between HTTP text and the header, payload and reply of GetStatus. parseHttpRequest
 * first waits for the whole request, then checks its length and host, and only then looks for the
 * resource, whose sub-command requestFor puts into an ordinary header. On the way back,
 * encodeHttpHead turns the reply's fields into header lines and announces the size of the data,
 * which it doesn't append itself. Nothing here keeps state between calls.
 */
#include "simulator/http.h"

#include <fmt/core.h>

#include <charconv>
#include <limits>

namespace simulator {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kHeadEnd = "\r\n\r\n";

struct Resource {
  std::string_view method;
  std::string_view name;
  StatusType type;
};

constexpr Resource kResources[] = {
    {"GET", "TqxHeader.xml", kHeaderOnly}, {"POST", "JobStatus.xml", kJobStatus},
    {"GET", "JobList.xml", kJobList},      {"GET", "FreeRam.xml", kFreeRam},
    {"GET", "FreeFlash.xml", kFreeFlash},  {"GET", "Media.xml", kMediaStatus},
    {"GET", "Sensors.xml", kSensors},      {"GET", "CardCount.xml", kCardCounts},
    {"GET", "Status.xml", kGeneralStatus},
};

// Starting the label with a line end keeps it from matching inside another field. The match is
// exact, including case and the single blank after the colon. The head comes without its closing
// line end, so the last field simply runs to the end.
std::optional<std::string_view> field(std::string_view head, std::string_view name) {
  const std::string label = fmt::format("\r\n{}: ", name);
  const auto at = head.find(label);
  if (at == std::string_view::npos) return {};
  head.remove_prefix(at + label.size());
  return head.substr(0, head.find(kLineEnd));
}

// The whole text must be a number that fits: "", "12 ", "-1" and "4294967296" all give nothing.
std::optional<std::uint32_t> toNumber(std::string_view text) {
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return {};
  return value;
}

// The URI as it must appear in a request line.
std::string escape(std::string_view uri) {
  std::string path = uri.empty() ? "/" : "";
  // As unsigned values, bytes from 0x80 up pass unchanged, while a blank becomes %20.
  for (const std::uint8_t byte : asBytes(uri)) {
    path += byte <= ' ' || byte == 0x7F ? fmt::format("%{:02X}", byte)
                                        : std::string(1, static_cast<char>(byte));
  }
  return path;
}

HttpRequest requestFor(StatusType type, std::string_view body) {
  // HTTP has no word for the size of the host's buffer.
  HttpRequest request{.header = {.code = Code::GetStatus,
                                 .subCommand = type,
                                 .word = std::numeric_limits<std::uint32_t>::max()}};
  if (type != kJobStatus) return request;
  constexpr std::string_view kKey = "ActionId=";
  // "ActionId=7" yields 7; anything after the digits makes the request a bad one.
  const auto actionId = body.starts_with(kKey) ? toNumber(body.substr(kKey.size())) : std::nullopt;
  if (!actionId) return {HttpFailure::BadRequest};
  appendNumber(request.payload, *actionId);
  return request;
}

Bytes toBytes(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace

std::optional<HttpRequest> parseHttpRequest(std::string_view text, std::string_view uri) {
  const auto headSize = text.find(kHeadEnd);
  if (headSize == std::string_view::npos) return {};
  const std::string_view head = text.substr(0, headSize);
  const std::string_view body = text.substr(headSize + kHeadEnd.size());

  const auto length = toNumber(field(head, "Content-Length").value_or("0"));
  if (length && body.size() < *length) return {};
  // With a Content-Length of 5, a body of 3 bytes is waited for above, and one of 7 is refused
  // here. An unreadable length is empty, which equals no size, and so is refused too.
  if (length != body.size() || field(head, "Host").value_or("").empty()) {
    return HttpRequest{HttpFailure::BadRequest};
  }

  const std::string path = escape(uri);
  for (const auto& [method, name, type] : kResources) {
    // For the URI "/p/" this expects "GET /p/Status.xml HTTP/1.1". A known name with the wrong
    // method ends as NotFound.
    if (head.starts_with(fmt::format("{} {}{} HTTP/1.1\r\n", method, path, name))) {
      return requestFor(type, body);
    }
  }
  return HttpRequest{HttpFailure::NotFound};
}

Bytes encodeHttpHead(const Header& echo, const Reply& reply) {
  return toBytes(
      fmt::format("HTTP/1.1 200 OK\r\n"
                  "Content-Type: text/xml\r\n"
                  "TqxCmd: {}\r\n"
                  "TqxSubCmd: {}\r\n"
                  "TqxFlagBits: {}\r\n"
                  "TqxErrorCode: {}\r\n"
                  "TqxPrinterError: {}\r\n"
                  "TqxHostToken: {}\r\n"
                  "Content-Length: {}\r\n\r\n",
                  static_cast<int>(echo.code), echo.subCommand, reply.flags, reply.error,
                  reply.alarm, reply.reservationToken, reply.data.size()));
}

Bytes encodeHttpFailure(HttpFailure failure) {
  return toBytes(
      fmt::format("HTTP/1.1 {}\r\nTqxHostToken: 0\r\nContent-Length: 0\r\n\r\n",
                  failure == HttpFailure::NotFound ? "404 Not Found" : "400 Bad Request"));
}

void lengthenHttpHead(Bytes& reply) {
  const std::string line = "\r\nX-Padding: " + std::string(1100, 'x');
  // The reply must hold a complete head. The padding goes in before the blank line, so it becomes
  // the last field and Content-Length still fits the body.
  const auto at = static_cast<std::ptrdiff_t>(asText(reply).find(kHeadEnd));
  reply.insert(reply.begin() + at, line.begin(), line.end());
}

}  // namespace simulator
