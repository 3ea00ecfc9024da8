// The printer's running state.
#pragma once

#include <cstdint>
#include <string>

namespace tavrin {

// The fields bear the names of the reply's elements.
struct GeneralStatus {
  std::string printer_state;
  std::string laminator_state;
  std::int32_t alarms = 0;
  std::int32_t error = 0;
  std::int32_t warning = 0;
  std::int32_t failed_fw_loads = 0;
  std::int32_t mempool_block_avail = 0;
  std::int32_t num_jobs_receiving_or_pending = 0;
  std::int32_t num_jobs_inprogress = 0;
  std::int32_t num_jobs_done_ok = 0;
  std::int32_t num_jobs_done_error = 0;
  std::int32_t num_jobs_cancelled = 0;
  std::int32_t num_jobs_total = 0;
  std::int32_t action_id_next = 0;
  std::int32_t param_chg_counter = 0;
  std::string printer_lock;  // "locked" or "unlocked"
};

}  // namespace tavrin
