// What the printer asks of a job's document. The checks throw a Refusal.
#pragma once

#include <string_view>

#include "simulator/topics/jobs.h"

namespace simulator {

// Whether a job command brings an image.
bool isImage(std::string_view command);

// Checks that this printer can do the job, and fills the fields that come from the document.
void readJobDocument(const State& state, Job& job);

// Checks that each graphic names an image that came, and of the right kind.
void requireNamedImages(const Job& job);

}  // namespace simulator
