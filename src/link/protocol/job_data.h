// One piece of a job, as it travels inside a write-data command.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "documents/enums.h"
#include "link/protocol/headers.h"

namespace tavrin {

struct JobData {
  JobCommand command{};
  EncryptionType encryption = EncryptionType::NoEncryption;
  // The type of a job, or the number by which its document names an image.
  std::uint16_t reference = 0;
  std::span<const std::uint8_t> payload = {};

  static JobData beginJob(JobType type, EncryptionType encryption,
                          std::span<const std::uint8_t> document);
  static JobData graphics(std::uint32_t reference, EncryptionType encryption, GraphicType type,
                          std::span<const std::uint8_t> image);
  static JobData endJob() { return {JobCommand::EndJob}; }

  TQWCmdHdr header() const;
  // Both of these count the header in.
  std::size_t size() const { return kCmdHdrSize + payload.size(); }
  std::vector<std::uint8_t> build() const;
};

}  // namespace tavrin
