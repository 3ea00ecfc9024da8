// Puts a function of the test's in place of one that a module imports.
#pragma once

#include <string_view>

#include "platform/handle.h"

namespace tavrin {

class ImportPatch {
 public:
  // A null module is the test program. The module stays loaded while the patch lasts. Throws when
  // it doesn't import the function.
  template <class Function>
  ImportPatch(HMODULE module, std::string_view name, Function* replacement)
      : ImportPatch(module, name, reinterpret_cast<void*>(replacement)) {}
  ImportPatch(const ImportPatch&) = delete;
  ImportPatch& operator=(const ImportPatch&) = delete;
  ~ImportPatch();

 private:
  ImportPatch(HMODULE module, std::string_view name, void* replacement);

  Library mModule;
  void** mSlot = nullptr;
  void* mImported = nullptr;
};

}  // namespace tavrin
