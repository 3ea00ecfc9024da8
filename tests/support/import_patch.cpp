#include "support/import_patch.h"

#include <stdexcept>
#include <string>

namespace tavrin {
namespace {

template <class T>
T* at(HMODULE module, ULONGLONG offset) {
  return reinterpret_cast<T*>(reinterpret_cast<char*>(module) + offset);
}

void** findSlot(HMODULE module, std::string_view name) {
  const auto* headers = at<IMAGE_NT_HEADERS>(module, at<IMAGE_DOS_HEADER>(module, 0)->e_lfanew);
  const auto& imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (auto* library = at<IMAGE_IMPORT_DESCRIPTOR>(module, imports.VirtualAddress);
       library->Name != 0; ++library) {
    auto* slot = at<void*>(module, library->FirstThunk);
    for (auto* entry = at<ULONGLONG>(module, library->OriginalFirstThunk); *entry != 0;
         ++entry, ++slot) {
      if (IMAGE_SNAP_BY_ORDINAL(*entry)) continue;
      if (name == at<char>(module, *entry + offsetof(IMAGE_IMPORT_BY_NAME, Name))) return slot;
    }
  }
  throw std::runtime_error("The module doesn't import " + std::string(name));
}

void* exchange(void** slot, void* function) {
  DWORD protection = 0;
  VirtualProtect(static_cast<void*>(slot), sizeof *slot, PAGE_READWRITE, &protection);
  void* const previous = InterlockedExchangePointer(slot, function);
  VirtualProtect(static_cast<void*>(slot), sizeof *slot, protection, &protection);
  return previous;
}

}  // namespace

ImportPatch::ImportPatch(HMODULE module, std::string_view name, void* replacement) {
  if (module == nullptr) module = GetModuleHandleW(nullptr);
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, at<wchar_t>(module, 0), mModule.put());
  mSlot = findSlot(module, name);
  mImported = exchange(mSlot, replacement);
}

ImportPatch::~ImportPatch() { exchange(mSlot, mImported); }

}  // namespace tavrin
