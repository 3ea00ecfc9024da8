#include "link/protocol/http_status.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>

#include "core/text.h"

namespace tavrin {
namespace {

struct Resource {
  StatusType type;
  std::string_view name;
};

constexpr Resource kResources[] = {
    {StatusType::Header, "TqxHeader.xml"},    {StatusType::Job, "JobStatus.xml"},
    {StatusType::JobList, "JobList.xml"},     {StatusType::FreeRam, "FreeRam.xml"},
    {StatusType::FreeFlash, "FreeFlash.xml"}, {StatusType::Media, "Media.xml"},
    {StatusType::Sensors, "Sensors.xml"},     {StatusType::CardCount, "CardCount.xml"},
    {StatusType::General, "Status.xml"},
};

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kHeadEnd = "\r\n\r\n";

std::string_view resourceName(StatusType type) {
  const auto* resource = std::ranges::find(kResources, type, &Resource::type);
  return resource != std::end(kResources) ? resource->name : std::string_view();
}

std::string_view firstLine(std::string_view text) { return text.substr(0, text.find(kLineEnd)); }

bool reportsSuccess(std::string_view statusLine) {
  const std::size_t blank = statusLine.find(' ');
  return statusLine.starts_with("http/") && blank != std::string_view::npos &&
         toInt(statusLine.substr(blank)) == 200;
}

// The low bits of the number that follows the key; 0 without the key.
template <class Number>
Number valueOf(std::string_view head, std::string_view key) {
  const std::size_t start = head.find(key);
  if (start == std::string_view::npos) return 0;
  return static_cast<Number>(toInt64(firstLine(head.substr(start + key.size()))));
}

}  // namespace

bool isXmlStatusRequest(StatusType type, std::int32_t actionId) {
  return !resourceName(type).empty() && (type != StatusType::Job || actionId > 0);
}

std::string buildEnetRequest(StatusType type, std::int32_t actionId, std::string_view host,
                             std::string_view uri) {
  // No slash goes between the two: a printer that wants one ends its URI with it.
  const std::string path = (uri.empty() ? "/" : encodeUri(uri)).append(resourceName(type));
  if (type != StatusType::Job) {
    return fmt::format("GET {} HTTP/1.1\r\nHost: {}\r\n\r\n", path, host);
  }
  const std::string body = fmt::format("ActionId={}", actionId);
  return fmt::format("POST {} HTTP/1.1\r\nHost: {}\r\nContent-Length: {}\r\n\r\n{}", path, host,
                     body.size(), body);
}

std::optional<TQXRespHdr> parseEnetResponseHeaders(std::string_view head) {
  const std::string text = toLower(head);
  if (!text.ends_with(kHeadEnd) || !reportsSuccess(firstLine(text))) return std::nullopt;

  return TQXRespHdr{.hasSignature = true,
                    .cmdEcho = {CommandCode{valueOf<std::uint8_t>(text, "tqxcmd: ")},
                                valueOf<std::uint8_t>(text, "tqxsubcmd: ")},
                    .flagBits = valueOf<std::uint8_t>(text, "tqxflagbits: "),
                    .errorCode = valueOf<std::uint16_t>(text, "tqxerrorcode: "),
                    .reservationToken = valueOf<std::uint32_t>(text, "tqxhosttoken: "),
                    .alarmCode = valueOf<std::uint16_t>(text, "tqxprintererror: "),
                    .dataLength = valueOf<std::uint32_t>(text, "content-length: ")};
}

std::string encodeUri(std::string_view uri) {
  constexpr std::uint8_t kDelete = 0x7F;
  std::string encoded;
  for (const std::uint8_t byte : asBytes(uri)) {
    if (byte <= ' ' || byte == kDelete) {
      encoded += fmt::format("%{:02X}", byte);
    } else {
      encoded += static_cast<char>(byte);
    }
  }
  return encoded;
}

std::string decodeUri(std::string_view uri) {
  std::string decoded;
  while (!uri.empty()) {
    std::uint8_t byte = 0;
    const bool isEscape =
        uri.size() >= 3 && uri.front() == '%' &&
        std::from_chars(uri.data() + 1, uri.data() + 3, byte, 16).ptr == uri.data() + 3;
    decoded += isEscape ? static_cast<char>(byte) : uri.front();
    uri.remove_prefix(isEscape ? 3 : 1);
  }
  return decoded;
}

}  // namespace tavrin
