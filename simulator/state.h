// Everything that one printer knows: a record for each topic.
#pragma once

#include "simulator/fault.h"
#include "simulator/record.h"
#include "simulator/snmp.h"
#include "simulator/topics/capabilities.h"
#include "simulator/topics/cards.h"
#include "simulator/topics/color_tables.h"
#include "simulator/topics/configuration.h"
#include "simulator/topics/device_control.h"
#include "simulator/topics/diagnostics.h"
#include "simulator/topics/files.h"
#include "simulator/topics/identity.h"
#include "simulator/topics/jobs.h"
#include "simulator/topics/laminator.h"
#include "simulator/topics/media.h"
#include "simulator/topics/panel.h"
#include "simulator/topics/reservation.h"
#include "simulator/topics/security.h"
#include "simulator/topics/status.h"
#include "simulator/topics/wireless.h"

namespace simulator {

struct State {
  explicit State(Family family) : identity(identityOf(family)) {}

  Identity identity;
  Agent agent;
  Capabilities capabilities = capabilitiesOf(identity.family);
  Cards cards;
  ColorTables colorTables;
  Configuration configuration{identity.family};
  Diagnostics diagnostics;
  Faults faults;
  Files files;
  Jobs jobs;
  Laminator laminator{.saved = Configuration(identity.family)};
  Mechanism mechanism;
  Media media = mediaOf(identity.family);
  Panel panel;
  Radio radio;
  Record record;
  Reservation reservation;
  Security security;
  Status status;

  // No header says that a document goes on in the next packet. The printer assumes so when a
  // packet is exactly this long and the document is not whole yet.
  std::size_t packetSize = 512'000;
};

}  // namespace simulator
