#include "link/protocol/job_data.h"

#include <algorithm>

namespace tavrin {
namespace {

JobCommand commandFor(GraphicType type) {
  switch (type) {
    case GraphicType::BMP: return JobCommand::Bitmap;
    case GraphicType::RedPlane: return JobCommand::RedPlane;
    case GraphicType::GreenPlane: return JobCommand::GreenPlane;
    case GraphicType::BluePlane: return JobCommand::BluePlane;
    case GraphicType::GrayPlane: return JobCommand::GrayPlane;
    case GraphicType::MonoPlane: return JobCommand::MonoPlane;
    default: return JobCommand::Unknown;
  }
}

}  // namespace

JobData JobData::beginJob(JobType type, EncryptionType encryption,
                          std::span<const std::uint8_t> document) {
  return {JobCommand::BeginJob, encryption, static_cast<std::uint16_t>(type), document};
}

JobData JobData::graphics(std::uint32_t reference, EncryptionType encryption, GraphicType type,
                          std::span<const std::uint8_t> image) {
  return {commandFor(type), encryption, static_cast<std::uint16_t>(reference), image};
}

TQWCmdHdr JobData::header() const {
  return {.command = command,
          .firstValue = static_cast<std::uint16_t>(encryption),
          .secondValue = reference,
          .payloadLength = static_cast<std::uint32_t>(payload.size())};
}

std::vector<std::uint8_t> JobData::build() const {
  std::vector<std::uint8_t> bytes(size());
  std::ranges::copy(payload, std::ranges::copy(header().encode(), bytes.begin()).out);
  return bytes;
}

}  // namespace tavrin
