/*
 * Turns the simulator's state into two views of the printer: the bits and numbers stamped on a
 * reply's header, and an XML report in the reply's data. Both read state.status, so an alarm set
 * there shows in either one. The report counts jobs afresh from the job list, so no tallies have
 * to be kept in step with it.
 */
#include "simulator/topics/status.h"

#include <algorithm>

#include "simulator/dispatch.h"
#include "simulator/xml.h"

namespace simulator {

void stampReply(const State& state, Reply& reply) {
  const Status& status = state.status;
  reply.alarm = status.alarm;
  // The low four bits stay 0. A pass key and authentication, with no error and no encryption, give
  // 0x10 | 0x80 = 0x90.
  reply.flags =
      static_cast<std::uint8_t>(status.passKeyEnabled << 4 | (status.error != 0) << 5 |
                                status.encryptionEnabled << 6 | status.authenticationEnabled << 7);
  // Bit 1: the printer has a clock. Bit 0: it has been set.
  reply.moreFlags = status.wantsClockSet ? 0b10 : 0b11;
  reply.statusByte = status.statusByte;
  reply.reservationToken = state.reservation.holder;
}

void reportGeneralStatus(Exchange& exchange) {
  const State& state = exchange.state;
  const Status& status = state.status;
  const auto jobs = [&](JobState jobState) {
    return std::ranges::count(state.jobs.list, jobState, &Job::state);
  };
  const char* activity = jobs(JobState::InProgress) > 0 ? "printing" : "idle";
  // This is called on each status request, even when an alarm will hide its result. Diagnostic
  // mode wins over printing, and an alarm wins over both.
  if (exchange.state.laminator.advanceCalibration()) activity = "diagnostic_mode";

  const Report report("get_general_status");
  report.add("printer_state", status.alarm != 0 ? "alarm_handling" : activity);
  if (state.capabilities.laminator != LaminatorType::None) {
    report.add("laminator_state", status.laminatorState);
  }
  report.add("printer_lock", status.locked ? "locked" : "unlocked")
      .add("alarms", fmt::format("0x{:04X}", status.alarm))
      .add("error", status.error)
      .add("warning", status.warning)
      .add("failed_fw_loads", "0x0")
      .add("mempool_block_avail", 512)
      .add("num_jobs_receiving_or_pending", state.jobs.receiving + jobs(JobState::Pending))
      .add("num_jobs_inprogress", jobs(JobState::InProgress) + jobs(JobState::CleaningUp))
      .add("num_jobs_done_ok", jobs(JobState::DoneOk))
      .add("num_jobs_done_error", jobs(JobState::DoneError))
      .add("num_jobs_cancelled", jobs(JobState::CancelledByUser) + jobs(JobState::CancelledByError))
      .add("num_jobs_total", state.jobs.list.size())
      .add("action_id_next", state.jobs.nextActionId)
      .add("param_chg_counter", state.configuration.changes);
  exchange.reply.data = report.text();
}

}  // namespace simulator
