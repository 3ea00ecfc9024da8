// What the COM runtime and the registration tool call. There is no DllMain: loading the library
// builds a few strings and does nothing that can fail.
#include "core/entry_points.h"

#include <olectl.h>

#include <atomic>

#include "core/event_log.h"
#include "interface/script_ids.h"
#include "platform/module.h"

namespace tavrin {
namespace {

std::atomic<RegistrationScope> gScope = RegistrationScope::Machine;

ComServer server() { return {objectMap(), L"{9EACDE35-D6B1-49B8-BDBB-737D297774E0}", IDR_AppID}; }

}  // namespace
}  // namespace tavrin

STDAPI DllCanUnloadNow() { return tavrin::ModuleLock::isHeld() ? S_FALSE : S_OK; }

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** result) {
  return tavrin::server().getClassObject(clsid, iid, result);
}

STDAPI DllRegisterServer() {
  tavrin::registerMessageFile(tavrin::thisModule());
  return tavrin::server().registerServer(tavrin::gScope);
}

STDAPI DllUnregisterServer() { return tavrin::server().unregisterServer(tavrin::gScope); }

STDAPI DllInstall(BOOL install, const wchar_t* commandLine) {
  if (commandLine != nullptr && _wcsicmp(commandLine, L"user") == 0) {
    tavrin::gScope = tavrin::RegistrationScope::User;
  }
  if (!install) return DllUnregisterServer();

  const HRESULT result = DllRegisterServer();
  if (FAILED(result)) DllUnregisterServer();
  return result;
}
