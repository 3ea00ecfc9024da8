#include "platform/system_error.h"

#include "platform/handle.h"

namespace tavrin {

std::string getLastErrorDesc() {
  const DWORD code = GetLastError();
  if (code == ERROR_SUCCESS) return {};

  LocalMemory<char> text;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<char*>(text.put()),
      0, nullptr);
  return length == 0 ? std::string() : std::string(text.get(), length);
}

}  // namespace tavrin
