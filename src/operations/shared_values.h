// The two secrets that the host shares with every printer. They are not built in: an administrator
// keeps them in the registry, under a key that only the library's users may read.
#pragma once

#include "core/secret.h"

namespace tavrin {

// Each is read afresh, and throws Error 65014 if the value is missing or has another type or size.

// The second half of every session key: 8 bytes.
SecretBytes readSessionKeySuffix();

// The key that signs the maintenance actions.
Key readActionKey();

}  // namespace tavrin
