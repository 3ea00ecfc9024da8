// A datagram that claims to be an SNMP response. Anyone on the network can send one.
#include "core/text.h"
#include "link/enet/snmp_message.h"
#include "target.h"

void tavrin::fuzz(std::string_view input) { decodeSnmpResponse(asBytes(input)); }
