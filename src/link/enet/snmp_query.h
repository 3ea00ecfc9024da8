// SNMP queries to one printer, and the device index that their OIDs may refer to.
#pragma once

#include <cstdint>
#include <string>

#include "link/transfer.h"

namespace tavrin {

// Asks for the table's OIDs in one GET and appends each answer to its row's value. The first "dev"
// in an OID is replaced, in the table too, by the device index. Throws Error 65017 when the SNMP
// mutex can't be had.
bool sendRecvSnmp(const std::string& host, std::uint16_t port, OidTable& table);

// There is one device index for the process, and one switch that says whether to ask for it.
void setDeviceIndexEnabled(bool enabled);
// Turns the switch off and forgets the index.
void resetDeviceIndex();
// Follows every attempt to connect. It asks for the index only when none is held and forgets it
// otherwise, so printers see the query with every other connection.
void updateDeviceIndex(const std::string& host);

}  // namespace tavrin
