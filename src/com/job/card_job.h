// The steps by which the cached settings and the layers become a job in the printer. Each throws.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "com/call.h"

namespace tavrin {

using TrackData = std::array<std::string, 3>;

// The count itself, or the default for a count below 1.
std::int32_t defaultCopies(const JobVariables& jobVars, std::int32_t copies);

// Narrows the caller's tracks and checks them against the job's encoding type.
TrackData convertTrackData(JobVariables& jobVars, const std::array<const wchar_t*, 3>& tracks);

// Picks the destination, unless the caller has, and checks it against the laminates.
void chooseCardDestination(Call& call);

// Checks the card type, and gives the builder the settings that every job has.
void describeCard(Call& call, std::int32_t copies, DataSource dataSource);

// Gives the builder all of a job that prints or encodes, the card included.
void populateJobData(Call& call, std::int32_t copies, SendLayers layers,
                     std::optional<TrackData> tracks = {});

// Writes the job document from what the builder holds, and sends the job. The action id is written
// as soon as the printer has given one, also for a job that then fails.
void sendCardJob(Call& call, SendLayers layers, LONG& actionId);

}  // namespace tavrin
