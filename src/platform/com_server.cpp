#include "platform/com_server.h"

#include <oleauto.h>

#include <algorithm>
#include <new>

#include "platform/module.h"

// In oleaut32 since Windows Vista, but not in this compiler's headers.
WINOLEAUTAPI RegisterTypeLibForUser(ITypeLib* library, OLECHAR* path, OLECHAR* helpFolder);
WINOLEAUTAPI UnRegisterTypeLibForUser(REFGUID id, WORD major, WORD minor, LCID locale,
                                      SYSKIND kind);

namespace tavrin {
namespace {

// One registration or unregistration. It runs in the system's locale, whatever the caller's is,
// and once a step has failed the later ones do nothing.
class Registration {
 public:
  Registration(RegistrationScope scope, const wchar_t* appId)
      : mScope(scope), mRegistrar(scope, {{L"MODULE", mPath}, {L"APPID", appId}}) {
    SetThreadLocale(LOCALE_SYSTEM_DEFAULT);
  }
  Registration(const Registration&) = delete;
  Registration& operator=(const Registration&) = delete;
  ~Registration() { SetThreadLocale(mCallersLocale); }

  HRESULT result() const { return mResult; }

  void runScript(HRESULT (Registrar::*step)(std::string_view) const, UINT id) {
    if (FAILED(mResult)) return;
    const auto script = loadResource(thisModule(), L"REGISTRY", id);
    mResult = script ? (mRegistrar.*step)(*script) : HRESULT_FROM_WIN32(GetLastError());
  }

  void addTypeLibrary() {
    const ComPtr<ITypeLib> library = loadTypeLibrary();
    if (FAILED(mResult)) return;
    mResult = mScope == RegistrationScope::User
                  ? RegisterTypeLibForUser(library.Get(), mPath.data(), nullptr)
                  : RegisterTypeLib(library.Get(), mPath.data(), nullptr);
  }

  void removeTypeLibrary() {
    const ComPtr<ITypeLib> library = loadTypeLibrary();
    TLIBATTR* attributes = nullptr;
    if (SUCCEEDED(mResult)) mResult = library->GetLibAttr(&attributes);
    if (FAILED(mResult)) return;
    const TLIBATTR id = *attributes;
    library->ReleaseTLibAttr(attributes);

    const auto remove =
        mScope == RegistrationScope::User ? &UnRegisterTypeLibForUser : &UnRegisterTypeLib;
    mResult = remove(id.guid, id.wMajorVerNum, id.wMinorVerNum, id.lcid, id.syskind);
  }

 private:
  ComPtr<ITypeLib> loadTypeLibrary() {
    ComPtr<ITypeLib> library;
    if (SUCCEEDED(mResult)) mResult = LoadTypeLibEx(mPath.c_str(), REGKIND_NONE, &library);
    return library;
  }

  RegistrationScope mScope;
  std::wstring mPath = modulePath(thisModule());
  Registrar mRegistrar;
  LCID mCallersLocale = GetThreadLocale();
  HRESULT mResult = S_OK;
};

}  // namespace

HRESULT ClassFactory::QueryInterface(REFIID iid, void** result) {
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
  *result = static_cast<IClassFactory*>(this);
  AddRef();
  return S_OK;
}

ULONG ClassFactory::AddRef() {
  ModuleLock::acquire();
  return 2;  // the module's own reference never ends, so there is no count to keep
}

ULONG ClassFactory::Release() {
  ModuleLock::release();
  return 1;
}

HRESULT ClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** result) {
  return mCreate(outer, iid, result);
}

HRESULT ClassFactory::LockServer(BOOL lock) {
  lock ? ModuleLock::acquire() : ModuleLock::release();
  return S_OK;
}

HRESULT ComServer::getClassObject(REFCLSID clsid, REFIID iid, void** result) const noexcept {
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  const auto factory = std::ranges::find(mObjectMap, clsid, &ClassFactory::clsid);
  return factory == mObjectMap.end() ? CLASS_E_CLASSNOTAVAILABLE
                                     : factory->QueryInterface(iid, result);
}

HRESULT ComServer::registerServer(RegistrationScope scope) const noexcept try {
  Registration registration(scope, mAppId);
  registration.runScript(&Registrar::add, mAppIdScriptId);
  for (const ClassFactory& row : mObjectMap) {
    registration.runScript(&Registrar::add, row.scriptId());
  }
  registration.addTypeLibrary();
  return registration.result();
} catch (const std::bad_alloc&) {
  return E_OUTOFMEMORY;
}

HRESULT ComServer::unregisterServer(RegistrationScope scope) const noexcept try {
  Registration registration(scope, mAppId);
  for (const ClassFactory& row : mObjectMap) {
    registration.runScript(&Registrar::remove, row.scriptId());
  }
  registration.removeTypeLibrary();
  registration.runScript(&Registrar::remove, mAppIdScriptId);
  return registration.result();
} catch (const std::bad_alloc&) {
  return E_OUTOFMEMORY;
}

}  // namespace tavrin
