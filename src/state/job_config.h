// The per-printer settings file, which says how that printer's jobs are to be made.
#pragma once

#include <string_view>

#include "core/error.h"
#include "state/capabilities_variables.h"
#include "state/configuration_variables.h"
#include "state/job_variables.h"

namespace tavrin {

// Stores what the file names and leaves the other settings. Never throws: XmlParse for a text that
// isn't XML and XmlPathNotFound for another root go into `error`, and then nothing is changed.
void parseJobConfigXml(std::string_view text, const CapabilitiesVariables& capabilities,
                       JobSettings& job, ConfigurationVariables& config, Error& error);

}  // namespace tavrin
