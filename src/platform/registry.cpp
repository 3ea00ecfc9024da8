#include "platform/registry.h"

#include <cstring>

namespace tavrin {
namespace {

// A name has at most 255 characters, of up to three bytes in the system's code page.
constexpr DWORD kKeyNameCapacity = 768;

}  // namespace

std::string MachineKey::Value::text() const { return bytes.substr(0, bytes.find('\0')); }

std::uint32_t MachineKey::Value::number() const {
  std::uint32_t result = 0;
  if (bytes.size() == sizeof result) std::memcpy(&result, bytes.data(), sizeof result);
  return result;
}

MachineKey::MachineKey(const std::string& path) {
  RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, mKey.put());
}

MachineKey::Value MachineKey::value(const char* name) const {
  Value result;
  DWORD size = 0;
  LSTATUS status = ERROR_MORE_DATA;
  while (status == ERROR_MORE_DATA) {
    result.bytes.resize(size);
    status = RegQueryValueExA(mKey.get(), name, nullptr, &result.type,
                              reinterpret_cast<BYTE*>(result.bytes.data()), &size);
  }
  if (status != ERROR_SUCCESS) return {};
  result.bytes.resize(size);
  return result;
}

std::vector<std::string> MachineKey::subkeys() const {
  std::vector<std::string> names;
  std::string name(kKeyNameCapacity, '\0');
  for (DWORD index = 0;
       RegEnumKeyA(mKey.get(), index, name.data(), kKeyNameCapacity) == ERROR_SUCCESS; ++index) {
    names.emplace_back(name.c_str());
  }
  return names;
}

}  // namespace tavrin
