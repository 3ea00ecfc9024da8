// The head of an HTTP reply, and the URI that a printer gives for its status documents.
#include <algorithm>

#include "link/protocol/http_status.h"
#include "target.h"

void tavrin::fuzz(std::string_view input) {
  if (const auto header = parseEnetResponseHeaders(input)) {
    require(input.ends_with("\r\n\r\n"));
    Error error;
    verifyResponseData({CommandCode::GetStatus, 1}, *header, error);
  }

  // No URI may add a line or a word to the request.
  const std::string request = buildEnetRequest(StatusType::General, 0, "host", decodeUri(input));
  require(std::ranges::count(request, '\n') == 3 && std::ranges::count(request, ' ') == 3);
}
