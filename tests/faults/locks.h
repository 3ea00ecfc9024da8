// Whether a call has left a lock behind. Only another thread can tell, as an owner may lock again.
#pragma once

#include <string>

#include "system/printer_fixture.h"

namespace tavrin::test {

std::string deviceMutex(const std::string& deviceName);

// Succeeds if another thread gets each lock that the Job uses for this printer.
testing::AssertionResult locksAreFree(const Client& client, const std::string& deviceName);

}  // namespace tavrin::test
