// From a command to the handler of its topic.
#pragma once

#include <pugixml.hpp>

#include <optional>

#include "simulator/state.h"
#include "simulator/topics/intake.h"

namespace simulator {

// What the printer holds for one connection, and forgets with it.
struct Session {
  std::optional<Action> action;
  Bytes unfinishedDocument;
};

// A handler runs under the printer's lock. It fills the reply's data and action id, or throws a
// Refusal; flags, alarm and reservation token are added for it.
struct Exchange {
  State& state;
  Session& session;
  const Request& request;
  Reply& reply;
  pugi::xml_node document;  // the root element, for a command that carries a document
};

using Handler = void (*)(Exchange&);

// Carries a command out.
Reply dispatch(State& state, Session& session, const Request& request);

}  // namespace simulator
