// The commands with which a host steps in: on a job, on the card in the transport, on an error.
#pragma once

#include "simulator/protocol.h"

namespace simulator {

void controlJob(Exchange& exchange);
void cancelOneJob(Exchange& exchange);
void cancelAllJobs(Exchange& exchange);
void reprintLastJob(Exchange& exchange);
void clearError(Exchange& exchange);
void resetPrinter(Exchange& exchange);

}  // namespace simulator
