#include <fmt/core.h>

#include "state/barcode_type.h"
#include "state/hex.h"
#include "state/xml_parser.h"
#include "state/xml_reader.h"

namespace tavrin::XMLParser {
namespace {

using namespace xml;

constexpr std::uint32_t kLaminatorInitError = 17002;
constexpr std::uint32_t kLaminatorUnknownError = 17003;
constexpr std::uint32_t kLaminatorDoorOpen = 17038;

std::uint32_t laminatorAlarm(std::string_view state) {
  if (state == "init_error") return kLaminatorInitError;
  if (state == "unknown") return kLaminatorUnknownError;
  if (state == "door_open") return kLaminatorDoorOpen;
  return 0;
}

// A reply that names no action is taken for the caller's.
void checkAction(Element data, const DataRequest& request) {
  const auto attribute = data.attribute("action_id");
  if (!attribute) return;
  if (request.actionId < 1) {
    throw Error(kComponent, request.wrongActionErrorId, Severity::Fatal, "Invalid ActionID");
  }
  if (const std::int32_t received = toInt(*attribute); received != request.actionId) {
    throw Error(
        kComponent, request.wrongActionErrorId, Severity::Fatal,
        fmt::format("ActionID mismatch: expected {}, received {}", request.actionId, received));
  }
}

std::string_view symbologyOf(Element barcode) {
  const auto type = barcode.attribute("type");
  if (!type) return {};
  return getBarcodeType(contains(*type, "0x") ? hexToInt(afterHexMarker(*type)) : toInt(*type));
}

}  // namespace

std::uint32_t parseJobStatus(std::string_view reply, JobVariables& job, Error& error) {
  JobStatusRecord& status = job.jobStatus;
  return readAt<std::uint32_t>(reply, "/get_job_status", error, [&](Element root, auto& alarm) {
    const auto readLaminator = [&](std::string_view state) {
      if (alarm == 0) alarm = laminatorAlarm(state);
    };
    root.walk({
        {"uuid", value(status.uuid)},
        {"ready_for_next_job", flag(status.readyForNextJob, "yes")},
        {"status_printing/print_state", value(status.printState)},
        {"status_printing/laminator_state", onText(readLaminator)},
        {"status_printing/position_in_transport", value(status.positionInTransport)},
        {"status_printing/error_code", value(status.errorCode)},
        {"status_printing/copies_done", value(status.copiesDone)},
        {"status_printing/copies_total_specified", value(status.copiesTotal)},
        {"status_mag/mag_state", value(status.magState)},
        {"status_contact/contact_state", value(status.contactState)},
        {"status_contactless/contactless_state", value(status.contactlessState)},
    });
  });
}

// Its caller polls, and asks again after a reply that says nothing.
JobPrintState parseJobPrintState(std::string_view reply) {
  Error ignored;
  return readAt<JobPrintState>(reply, "/get_job_status/status_printing", ignored,
                               [](Element printing, auto& state) {
                                 readIfPresent(printing, "print_state", state.printState);
                                 if (const auto code = printing.find("error_code"))
                                   state.errorCode = toInt(code->text());
                               });
}

Lines parseGetData(std::string_view reply, const DataRequest& request, Error& error) {
  Lines texts;
  const auto readData = [&](Element document) {
    if (const auto data = document.find("/data")) checkAction(*data, request);

    if (request.kind == DataRequest::Kind::Barcode) {
      const Element barcode = document.at("/data/barcode");
      texts = {std::string(symbologyOf(barcode)), barcode.wholeText()};
      return;
    }
    for (int track = 1; track <= 3; ++track) {
      if ((request.trackMask & (1U << (track - 1))) == 0) continue;
      texts.emplace_back(document.at(fmt::format("/data/mag/track{}", track)).text());
    }
  };
  // Two-dimensional barcodes use CR and LF as separators.
  read(reply, error, readData, {.keepLineEnds = true});
  return texts;
}

}  // namespace tavrin::XMLParser
