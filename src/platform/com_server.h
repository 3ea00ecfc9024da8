// The parts of an in-process server that the COM runtime and the registration tool see.
#pragma once

#include <span>

#include "platform/com_object.h"
#include "platform/registrar.h"

namespace tavrin {

// One row of a server's object map: a class, its registry script and its factory, which lives as
// long as the module. Holding the factory keeps the module loaded.
class ClassFactory final : public IClassFactory {
 public:
  using Create = HRESULT (*)(IUnknown* outer, REFIID iid, void** result);

  constexpr ClassFactory(REFCLSID clsid, UINT scriptId, Create create)
      : mClsid(clsid), mScriptId(scriptId), mCreate(create) {}

  REFCLSID clsid() const { return mClsid; }
  UINT scriptId() const { return mScriptId; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** result) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** result) override;
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

 private:
  const CLSID& mClsid;
  UINT mScriptId;
  Create mCreate;
};

// A server whose module holds its type library, and its scripts as REGISTRY resources.
class ComServer {
 public:
  ComServer(std::span<ClassFactory> objectMap, const wchar_t* appId, UINT appIdScriptId)
      : mObjectMap(objectMap), mAppId(appId), mAppIdScriptId(appIdScriptId) {}

  HRESULT getClassObject(REFCLSID clsid, REFIID iid, void** result) const noexcept;

  // Both stop at the first failure and roll nothing back.
  HRESULT registerServer(RegistrationScope scope) const noexcept;
  HRESULT unregisterServer(RegistrationScope scope) const noexcept;

 private:
  std::span<ClassFactory> mObjectMap;
  const wchar_t* mAppId;
  UINT mAppIdScriptId;
};

}  // namespace tavrin
