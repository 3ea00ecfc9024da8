// A Job and a printer that wants jobs authenticated and encrypted.
#pragma once

#include "system/printer_fixture.h"
#include "system/shared_values.h"

namespace tavrin::test {

inline constexpr char kPassPhrase[] = "correct horse battery staple";

// The registry values and the pass phrase are set; no key has been fetched yet. The options'
// `prepare` sees the printer already protected.
struct SecureRig : SharedValues, Rig {
  explicit SecureRig(const RigOptions& options = {});
};

}  // namespace tavrin::test
