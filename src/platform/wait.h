// The pause for anything that may take long.
#pragma once

#include <chrono>

namespace tavrin {

// Lets the time pass while it dispatches the calling thread's window messages, so a COM call into
// the same apartment can run meanwhile. On a Thread that is told to stop it returns false at once.
bool wait(std::chrono::milliseconds duration);

}  // namespace tavrin
