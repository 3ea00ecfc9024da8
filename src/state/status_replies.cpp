#include "state/hex.h"
#include "state/xml_parser.h"
#include "state/xml_reader.h"

namespace tavrin::XMLParser {
namespace {

using namespace xml;

// Hexadecimal with or without the marker, and whatever stands before the marker.
Reader hexValue(std::int32_t& target) {
  return onText([&target](std::string_view text) { target = hexToInt(afterHexMarker(text)); });
}

}  // namespace

GeneralStatus parseGeneralStatus(std::string_view reply, Error& error) {
  return readAt<GeneralStatus>(reply, "/get_general_status", error, [](Element root, auto& status) {
    root.walk({
        {"printer_state", value(status.printer_state)},
        {"laminator_state", value(status.laminator_state)},
        {"printer_lock", value(status.printer_lock)},
        {"alarms", hexValue(status.alarms)},
        {"failed_fw_loads", hexValue(status.failed_fw_loads)},
        {"error", value(status.error)},
        {"warning", value(status.warning)},
        {"mempool_block_avail", value(status.mempool_block_avail)},
        {"num_jobs_receiving_or_pending", value(status.num_jobs_receiving_or_pending)},
        {"num_jobs_inprogress", value(status.num_jobs_inprogress)},
        {"num_jobs_done_ok", value(status.num_jobs_done_ok)},
        {"num_jobs_done_error", value(status.num_jobs_done_error)},
        {"num_jobs_cancelled", value(status.num_jobs_cancelled)},
        {"num_jobs_total", value(status.num_jobs_total)},
        {"action_id_next", value(status.action_id_next)},
        {"param_chg_counter", value(status.param_chg_counter)},
    });
  });
}

bool hasAccessPoints(std::string_view reply) {
  Error notYet;
  read(reply, "/AccessPoints/AccessPoint", notYet, [](Element) {});
  return notYet.isOk();
}

std::int32_t parseFreeMemory(std::string_view reply, MemoryType memory, Error& error) {
  const bool flash = memory == MemoryType::Flash;
  return readNumber(reply, flash ? "/get_free_flash/bytes_free" : "/get_free_ram/bytes_free",
                    error);
}

std::int32_t parseTotalCardCount(std::string_view reply, Error& error) {
  return readNumber(reply, "/get_count/total_cards_done", error);
}

std::int32_t parseCardsSinceCleaning(std::string_view reply, Error& error) {
  return readNumber(reply, "/get_count/total_cards_done_since_last_cleaning", error);
}

RejectedCards parseRejectedCards(std::string_view reply, Error& error) {
  RejectedCards cards;
  read(reply, error, [&](Element document) {
    readIfPresent(document, "/get_count/num_cards_in_reject_bin", cards.inRejectBin);
    readIfPresent(document, "/get_count/total_cards_rejected", cards.total);
  });
  return cards;
}

LaminatorCardCount parseLaminatorCardCount(std::string_view reply, Error& error) {
  LaminatorCardCount count;
  read(reply, error, [&](Element document) {
    readIfPresent(document, "/get_count/laminator_cards_laminated", count.laminated);
    readIfPresent(document, "/get_count/laminator_cards_processed", count.processed);
  });
  return count;
}

}  // namespace tavrin::XMLParser
