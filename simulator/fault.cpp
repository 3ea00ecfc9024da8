/*
 * Picks the fault, if any, that strikes the current exchange, and keeps the counts by which
 * pending faults fall due and expire.
 */
#include "simulator/fault.h"

namespace simulator {
namespace {

bool applies(const Fault& fault, Transport transport, const std::optional<Header>& header) {
  const bool httpOnly =
      fault.kind == FaultKind::HttpNotFound || fault.kind == FaultKind::LongHttpHead;
  // Without a header, a fault that names a command or sub-command can't match.
  return (!httpOnly || transport == Transport::Http) &&
         (!fault.transport || fault.transport == transport) &&
         (!fault.command || (header && fault.command == header->code)) &&
         (!fault.subCommand || (header && fault.subCommand == header->subCommand));
}

}  // namespace

std::optional<Fault> Faults::strike(Transport transport, const std::optional<Header>& header) {
  std::optional<Fault> due;
  for (Fault& fault : pending) {
    if (fault.times == 0 || !applies(fault, transport, header)) continue;
    if (fault.skip > 0) {
      // Counts down even if another fault strikes this exchange. With skip = 2, two matches pass
      // and the third is due.
      --fault.skip;
    } else if (!due) {
      due = fault;
      ++struck;
      if (fault.times != kAlways) --fault.times;
    }
  }
  std::erase_if(pending, [](const Fault& fault) { return fault.times == 0; });
  return due;
}

}  // namespace simulator
