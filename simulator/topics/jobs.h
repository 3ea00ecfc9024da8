// The jobs that the printer has accepted, and their way through it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "simulator/protocol.h"
#include "simulator/topics/cards.h"

namespace simulator {

struct Image {
  std::string kind;  // its job command: "BTMP", "REDP", "MONP" and so on
  std::uint16_t reference = 0;
  std::uint16_t encryption = 0;
  Bytes data;
};

enum class JobKind { Card, CalibrationTable, Firmware, TestCard };

enum class JobState {
  Pending,
  InProgress,
  CleaningUp,
  DoneOk,
  DoneError,
  CancelledByUser,
  CancelledByError,
};

struct Job {
  // As received.
  std::uint32_t actionId = 0;
  JobKind kind = JobKind::Card;
  std::uint16_t encryption = 0;  // of the document
  std::string document;
  std::vector<Image> images;
  Bytes firmware;

  // From the document.
  std::string uuid;
  int copies = 1;
  bool encodesStripe = false;
  bool encodesContact = false;
  bool encodesContactless = false;
  CardOrder order;

  JobState state = JobState::Pending;
  std::string position = "not_in_printer";
  int copiesDone = 0;
  int errorCode = 0;
};

inline bool hasEnded(const Job& job) { return job.state >= JobState::DoneOk; }

// When a job takes a step. The first step starts it, and each further one completes a copy.
enum class Pace {
  OnStatusRequest,  // each time it is asked about, before the answer
  Immediate,        // all of them, as it is accepted
  Manual,           // only when a test calls advance() or finish()
};

struct Jobs {
  Pace pace = Pace::OnStatusRequest;
  std::vector<Job> list;  // without a record, only the latest hundred
  std::uint32_t nextActionId = 1;
  int receiving = 0;  // actions started and not yet ended
  int dropped = 0;    // actions that were refused, or whose host vanished
  // Sees each job whole, record or not, under the printer's lock and before the host is answered.
  std::function<void(const Job&)> onAccepted;

  Job* find(std::uint32_t actionId);
};

void acceptJob(State& state, Job job);

// Neither touches a job that has ended.
void advance(State& state, Job& job);
void finish(State& state, Job& job);

void reportJobStatus(Exchange& exchange);
void reportJobList(Exchange& exchange);
void printTestCard(Exchange& exchange);

}  // namespace simulator
