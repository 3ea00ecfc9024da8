#pragma once

#include <string>

namespace tavrin {

// A new UUID in its 36-character form, in lower case. Throws when the system can't make one.
std::string newUuid();

}  // namespace tavrin
