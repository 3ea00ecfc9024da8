/*
 * Protects the simulated printer before the caller's own preparation runs, then gives the control
 * the pass phrase and throws if that is refused, so no test starts half set up.
 */
#include "system/secure_fixture.h"

namespace tavrin::test {
namespace {

RigOptions withProtection(RigOptions options) {
  options.prepare = [prepare = std::move(options.prepare)](State& state) {
    simulator::protect(state, kPassPhrase);
    if (prepare) prepare(state);
  };
  return options;
}

}  // namespace

SecureRig::SecureRig(const RigOptions& options) : Rig(withProtection(options)) {
  const HRESULT result = control->put_PassPhrase(_bstr_t(kPassPhrase));
  if (result != S_OK) throw std::runtime_error(outcome(result));
}

}  // namespace tavrin::test
