// The per-printer settings file.
#include "state/job_config.h"
#include "target.h"

void tavrin::fuzz(std::string_view input) {
  // Fresh variables in each round keep the first reading from influencing the second, so only
  // hasLaminator differs between them.
  for (const bool hasLaminator : {false, true}) {
    CapabilitiesVariables capabilities;
    capabilities.hasLaminator = hasLaminator;
    JobSettings job;
    ConfigurationVariables config;
    parse(parseJobConfigXml, input, capabilities, job, config);
  }
}
