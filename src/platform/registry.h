// Reads a key below HKEY_LOCAL_MACHINE. Whatever is missing or can't be read is empty.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/handle.h"

namespace tavrin {

class MachineKey {
 public:
  struct Value {
    DWORD type = REG_NONE;
    std::string bytes;

    // Both go by the bytes alone, whatever the type. The text ends at the first zero byte.
    std::string text() const;
    std::uint32_t number() const;
  };

  explicit MachineKey(const std::string& path);

  bool exists() const { return static_cast<bool>(mKey); }
  Value value(const char* name) const;
  std::vector<std::string> subkeys() const;

 private:
  RegKey mKey;
};

}  // namespace tavrin
