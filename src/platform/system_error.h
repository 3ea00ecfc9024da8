#pragma once

#include <string>

namespace tavrin {

// The system's text for the calling thread's last error, line break included. Empty when there is
// no error or the system has no text for it.
std::string getLastErrorDesc();

}  // namespace tavrin
