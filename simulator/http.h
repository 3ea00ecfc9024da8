// The text form of GetStatus.
#pragma once

#include <optional>
#include <string_view>

#include "simulator/protocol.h"

namespace simulator {

enum class HttpFailure { BadRequest, NotFound };

struct HttpRequest {
  std::optional<HttpFailure> failure;
  Header header;
  Bytes payload;
};

// Nothing until the request is whole. The resources' names follow the printer's URI directly.
std::optional<HttpRequest> parseHttpRequest(std::string_view text, std::string_view uri);

Bytes encodeHttpHead(const Header& echo, const Reply& reply);
Bytes encodeHttpFailure(HttpFailure failure);
void lengthenHttpHead(Bytes& reply);

}  // namespace simulator
