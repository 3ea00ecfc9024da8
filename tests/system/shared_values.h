// The two registry values that the library needs to talk to a secured simulator. This header needs
// no test framework.
#pragma once

#include <windows.h>

#include <system_error>

#include "simulator/topics/security.h"

namespace tavrin::test {

// The values are set for as long as it lives.
class SharedValues {
 public:
  SharedValues() {
    set("SessionKeySuffix", simulator::kSessionKeySuffix);
    set("ActionKey", simulator::kActionKey);
  }

  SharedValues(const SharedValues&) = delete;
  SharedValues& operator=(const SharedValues&) = delete;

  ~SharedValues() {
    remove("SessionKeySuffix");
    remove("ActionKey");
  }

  static void set(const char* name, simulator::ByteView bytes) {
    const LSTATUS status = RegSetKeyValueA(HKEY_LOCAL_MACHINE, kKey, name, REG_BINARY, bytes.data(),
                                           static_cast<DWORD>(bytes.size()));
    if (status != ERROR_SUCCESS) throw std::system_error(status, std::system_category(), name);
  }

  static void remove(const char* name) { RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, kKey, name); }

 private:
  static constexpr char kKey[] = R"(SOFTWARE\Pelko Technologies\QLT Series Card Printer SDK)";
};

}  // namespace tavrin::test
