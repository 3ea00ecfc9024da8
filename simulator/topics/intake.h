// Receiving a job: StartAction announces its size, WriteData brings it in packets that are cut
// without regard to its sections, and EndAction accepts it if all was well.
#pragma once

#include <optional>

#include "simulator/topics/jobs.h"

namespace simulator {

struct Session;

// A job on its way in.
struct Action {
  enum class Stage { Fresh, JobOpen, JobEnded, Firmware };

  Job job;
  std::size_t announced = 0;
  std::size_t received = 0;
  Stage stage = Stage::Fresh;
  std::optional<Refusal> failure;  // the first; a host that asks for no answers hears it at the end

  // The section being read: a job-command header and its content.
  Bytes header;
  Bytes content;
  std::size_t contentMissing = 0;
};

void startAction(Exchange& exchange);
void writeData(Exchange& exchange);
void endAction(Exchange& exchange);

// Forgets the session's unfinished job, if it has one.
void dropAction(State& state, Session& session);

}  // namespace simulator
