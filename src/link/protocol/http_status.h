// The text form of a status request: over Ethernet the printer serves most of its status documents
// by HTTP as well, with the fields of the response header in the head of the reply.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "link/protocol/headers.h"

namespace tavrin {

inline constexpr std::size_t kMaxHttpHeadSize = 1024;

// Whether the request has a text form. That of a job's status needs an action id above 0.
bool isXmlStatusRequest(StatusType type, std::int32_t actionId);

// For a request that has a text form.
std::string buildEnetRequest(StatusType type, std::int32_t actionId, std::string_view host,
                             std::string_view uri);

// Nothing unless the head is complete and its status line reports success.
std::optional<TQXRespHdr> parseEnetResponseHeaders(std::string_view head);

// Percent-encodes spaces and control characters, and nothing else.
std::string encodeUri(std::string_view uri);
std::string decodeUri(std::string_view uri);

}  // namespace tavrin
