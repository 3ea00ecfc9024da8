#include "simulator/topics/intake.h"

#include <algorithm>
#include <utility>

#include "simulator/dispatch.h"
#include "simulator/topics/job_document.h"

namespace simulator {
namespace {

using Stage = Action::Stage;

constexpr std::size_t kSectionHeaderSize = 16;
constexpr std::size_t kSizeFieldSize = 4;
constexpr std::size_t kHmacSize = 20;
constexpr std::size_t kLargestJob = 1 << 30;
constexpr std::string_view kBeginJob = "BGJB";
constexpr std::string_view kEndJob = "ENJB";

enum JobType : std::uint16_t { kNoJobType = 0, kCardJob = 1, kCalibrationTableJob = 3 };

struct Section {
  explicit Section(ByteView header)
      : hasSignature(asText(header).starts_with("PLK1")),
        command(asText(header).substr(4, 4)),
        encryption(readNumber<std::uint16_t>(header, 8)),
        value(readNumber<std::uint16_t>(header, 10)),
        length(readNumber<std::uint32_t>(header, 12)) {}

  bool isKnown() const { return command == kBeginJob || command == kEndJob || isImage(command); }

  bool hasSignature;
  std::string command;
  std::uint16_t encryption;
  std::uint16_t value;  // the job's type, or the image's reference
  std::size_t length;
};

// Firmware comes bare: it is whatever doesn't even resemble a section.
bool startsFirmware(const Action& action) {
  if (action.stage != Stage::Fresh) return false;
  if (action.header.size() < kSectionHeaderSize) return action.received == action.announced;
  const Section section(action.header);
  return !section.hasSignature && !section.isKnown();
}

void openSection(Action& action) {
  const Section section(action.header);
  require(section.hasSignature, Refusal::JobSignatureMissing);
  require(section.isKnown(), Refusal::InvalidJobCommand);
  if (section.command == kBeginJob) {
    require(action.stage == Stage::Fresh, Refusal::JobAlreadyOpen);
    require(section.value != kNoJobType, Refusal::NoJobType);
    require(section.value == kCardJob || section.value == kCalibrationTableJob,
            Refusal::UnknownJobType);
    require(section.length > 0, Refusal::NoJobXml);
  } else {
    require(action.stage == Stage::JobOpen, Refusal::JobDataError);
    require((section.length == 0) == (section.command == kEndJob), Refusal::JobDataError);
  }
  require(section.length <= action.announced - action.received, Refusal::MoreDataThanAnnounced);
  action.contentMissing = section.length;
}

// How much of the end of a section is kept. Nobody will look at a benchmark's images, and the last
// two blocks of an encrypted one are a message by themselves, which shows key and padding.
std::size_t sizeToKeep(const State& state, const Section& section) {
  if (state.record.enabled || state.jobs.onAccepted || !isImage(section.command)) {
    return section.length;
  }
  return section.encryption == 0 ? 0 : 2 * kBlockSize + section.length % kBlockSize;
}

void closeSection(const State& state, Action& action) {
  const Section section(action.header);
  action.header.clear();
  Bytes content = std::exchange(action.content, {});
  if (section.encryption != 0) {
    content = decryptJobData(state, section.encryption, std::move(content));
  }

  Job& job = action.job;
  if (section.command == kBeginJob) {
    job.kind = section.value == kCardJob ? JobKind::Card : JobKind::CalibrationTable;
    job.encryption = section.encryption;
    job.document = asText(content);
    readJobDocument(state, job);
    action.stage = Stage::JobOpen;
  } else if (section.command == kEndJob) {
    requireNamedImages(job);
    action.stage = Stage::JobEnded;
  } else {
    require(std::ranges::count(job.images, section.value, &Image::reference) == 0,
            Refusal::JobDataError);
    job.images.push_back({section.command, section.value, section.encryption, std::move(content)});
  }
}

void receive(const State& state, Action& action, ByteView bytes) {
  require(bytes.size() <= action.announced - action.received, Refusal::MoreDataThanAnnounced);
  const auto next = [&](std::size_t count) {
    const ByteView piece = take(bytes, count);
    action.received += piece.size();
    return piece;
  };

  while (!bytes.empty()) {
    if (action.stage == Stage::Firmware) {
      append(action.job.firmware, next(bytes.size()));
      return;
    }
    if (action.header.size() < kSectionHeaderSize) {
      append(action.header, next(kSectionHeaderSize - action.header.size()));
      if (startsFirmware(action)) {
        action.stage = Stage::Firmware;
        action.job.kind = JobKind::Firmware;
        action.job.firmware = std::exchange(action.header, {});
      }
      if (action.header.size() < kSectionHeaderSize) continue;
      openSection(action);
    }
    const ByteView piece = next(action.contentMissing);
    action.contentMissing -= piece.size();
    const std::size_t kept = sizeToKeep(state, Section(action.header));
    if (kept > action.contentMissing) {
      action.content.reserve(kept);
      append(action.content, piece.last(std::min(piece.size(), kept - action.contentMissing)));
    }
    if (action.contentMissing == 0) closeSection(state, action);
  }
}

std::optional<Refusal> objection(const Action& action) {
  if (action.failure) return action.failure;
  if (action.received < action.announced) return Refusal::LessDataThanAnnounced;
  const bool ended = action.stage == Stage::JobEnded || action.stage == Stage::Firmware;
  if (!ended || !action.header.empty()) return Refusal::JobDataError;
  return {};
}

}  // namespace

void startAction(Exchange& exchange) {
  State& state = exchange.state;
  if (exchange.session.action) {
    // The host has lost track of the first, which would otherwise block a USB line for good.
    dropAction(state, exchange.session);
    throw Refusal{Refusal::ActionAlreadyStarted};
  }
  const ByteView payload = exchange.request.payload;
  const bool hasHmac = payload.size() == kSizeFieldSize + kHmacSize;
  require(hasHmac || payload.size() == kSizeFieldSize, Refusal::InvalidPayloadLength);
  if (state.status.authenticationEnabled) {
    authenticateHost(state, exchange.request.word, payload.subspan(kSizeFieldSize));
  }
  const std::size_t size = readNumber<std::uint32_t>(payload);
  require(size > 0, Refusal::InvalidPayloadContent);
  require(size <= kLargestJob, Refusal::JobTooLarge);

  exchange.reply.actionId = state.jobs.nextActionId++;
  exchange.session.action = {.job = {.actionId = exchange.reply.actionId}, .announced = size};
  ++state.jobs.receiving;
}

void writeData(Exchange& exchange) {
  std::optional<Action>& action = exchange.session.action;
  require(action.has_value(), Refusal::NoStartAction);
  if (action->failure) throw Refusal{*action->failure};
  try {
    require(exchange.request.parameter2 <= 1, Refusal::InvalidParameter2);
    receive(exchange.state, *action, exchange.request.payload);
  } catch (const Refusal& refusal) {
    action->failure = refusal;
    throw;
  }
  exchange.reply.actionId = action->job.actionId;
}

void endAction(Exchange& exchange) {
  std::optional<Action>& action = exchange.session.action;
  require(action.has_value(), Refusal::NoStartAction);
  if (const std::optional<Refusal> refusal = objection(*action)) {
    dropAction(exchange.state, exchange.session);
    throw Refusal{*refusal};
  }
  exchange.reply.actionId = action->job.actionId;
  --exchange.state.jobs.receiving;
  acceptJob(exchange.state, std::move(action->job));
  action.reset();
}

void dropAction(State& state, Session& session) {
  if (!session.action) return;
  session.action.reset();
  --state.jobs.receiving;
  ++state.jobs.dropped;
}

}  // namespace simulator
