#include "operations/shared_values.h"

#include <windows.h>

#include <fmt/core.h>

#include "operations/failures.h"

namespace tavrin {
namespace {

constexpr char kRegistryKey[] = R"(SOFTWARE\Pelko Technologies\QLT Series Card Printer SDK)";

SecretBytes readValue(const char* name, DWORD size) {
  SecretBytes value(size);
  DWORD actualSize = size;
  const LSTATUS status = RegGetValueA(HKEY_LOCAL_MACHINE, kRegistryKey, name, RRF_RT_REG_BINARY,
                                      nullptr, value.data(), &actualSize);
  if (status != ERROR_SUCCESS || actualSize != size) {
    throw Error(kHelpersComponent, ErrorId::Encryption, Severity::Fatal,
                fmt::format("The registry value '{}' under HKLM\\{} must be a readable REG_BINARY "
                            "of {} bytes.",
                            name, kRegistryKey, size));
  }
  return value;
}

}  // namespace

SecretBytes readSessionKeySuffix() { return readValue("SessionKeySuffix", 8); }

Key readActionKey() { return Key(readValue("ActionKey", 16)); }

}  // namespace tavrin
