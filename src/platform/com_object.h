// What every COM object needs and the compiler doesn't supply: reference counting, aggregation,
// and IDispatch served from a type library.
#pragma once

#include <windows.h>

#include <oaidl.h>
#include <wrl/client.h>

#include <atomic>

namespace tavrin {

using Microsoft::WRL::ComPtr;

// Keeps the DLL loaded for as long as it lives.
class ModuleLock {
 public:
  ModuleLock() noexcept { acquire(); }
  ModuleLock(const ModuleLock&) = delete;
  ModuleLock& operator=(const ModuleLock&) = delete;
  ~ModuleLock() { release(); }

  static void acquire() noexcept { ++sCount; }
  static void release() noexcept { --sCount; }
  static bool isHeld() noexcept { return sCount > 0; }

 private:
  static inline std::atomic<long> sCount = 0;
};

// The lifetime and identity of one object. It can be aggregated: its interfaces pass their
// IUnknown calls to the outer object, or to the object's own inner IUnknown when it has none.
class ComObject {
 public:
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  template <class Class>
  static HRESULT create(IUnknown* outer, REFIID iid, void** result) noexcept {
    return create(construct<Class>, outer, iid, result);
  }

  // The C++ object behind an interface. Null for a proxy, or for an object of another module.
  static ComObject* behind(IUnknown* object) noexcept;

  // What holds the whole object alive, an outer one included.
  IUnknown& controllingUnknown() noexcept { return *mController; }

 protected:
  ComObject() = default;
  virtual ~ComObject() = default;

  // The object's interface with that id, or null.
  virtual IUnknown* findInterface(REFIID iid) noexcept = 0;

  // Run while the object is whole, so they may call its methods and take references to it.
  virtual void FinalConstruct() noexcept {}
  virtual void FinalRelease() noexcept {}

 private:
  class Inner final : public IUnknown {
   public:
    explicit Inner(ComObject& object) : mObject(object) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** result) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

   private:
    ComObject& mObject;
    std::atomic<ULONG> mReferences = 0;
  };

  template <class Class>
  static ComObject* construct() {
    return new Class;
  }
  static HRESULT create(ComObject* (*make)(), IUnknown* outer, REFIID iid, void** result) noexcept;

  ModuleLock mModuleLock;
  Inner mInner{*this};
  IUnknown* mController = &mInner;
};

struct TypeLibraryId {
  const GUID& guid;
  WORD major;
  WORD minor;
};

// The IDispatch calls of one dual interface, answered from its registered type library.
class Dispatcher {
 public:
  Dispatcher(TypeLibraryId library, REFIID iid) : mLibrary(library), mIid(iid) {}

  HRESULT getTypeInfo(UINT index, LCID locale, ITypeInfo** result);
  HRESULT getIdsOfNames(REFIID reserved, LPOLESTR* names, UINT count, LCID locale, DISPID* ids);
  HRESULT invoke(IDispatch* object, DISPID id, REFIID reserved, LCID locale, WORD flags,
                 DISPPARAMS* arguments, VARIANT* result, EXCEPINFO* exception, UINT* badArgument);

 private:
  HRESULT load(LCID locale);

  TypeLibraryId mLibrary;
  const IID& mIid;
  ComPtr<ITypeInfo> mTypeInfo;
};

// An object with one dual interface, whose failures come with error information.
template <class Interface>
class DualObject : public ComObject, public Interface, public ISupportErrorInfo {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** result) final {
    return controllingUnknown().QueryInterface(iid, result);
  }
  ULONG STDMETHODCALLTYPE AddRef() final { return controllingUnknown().AddRef(); }
  ULONG STDMETHODCALLTYPE Release() final { return controllingUnknown().Release(); }

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) final {
    if (count == nullptr) return E_POINTER;
    *count = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** result) final {
    return mDispatcher.getTypeInfo(index, locale, result);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID reserved, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) final {
    return mDispatcher.getIdsOfNames(reserved, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID reserved, LCID locale, WORD flags,
                                   DISPPARAMS* arguments, VARIANT* result, EXCEPINFO* exception,
                                   UINT* badArgument) final {
    return mDispatcher.invoke(this, id, reserved, locale, flags, arguments, result, exception,
                              badArgument);
  }

  HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) final {
    return iid == __uuidof(Interface) ? S_OK : S_FALSE;
  }

 protected:
  explicit DualObject(TypeLibraryId library) : mDispatcher(library, __uuidof(Interface)) {}

 private:
  IUnknown* findInterface(REFIID iid) noexcept final {
    if (iid == __uuidof(Interface) || iid == IID_IDispatch) return static_cast<Interface*>(this);
    if (iid == IID_ISupportErrorInfo) return static_cast<ISupportErrorInfo*>(this);
    return nullptr;
  }

  Dispatcher mDispatcher;
};

// Creates an object through the COM runtime and sets it running. Throws _com_error, except that an
// object without the interface gives null.
void createByClassId(REFCLSID clsid, REFIID iid, void** result);

template <class Interface>
ComPtr<Interface> createByClassId(REFCLSID clsid) {
  ComPtr<Interface> object;
  createByClassId(clsid, __uuidof(Interface), reinterpret_cast<void**>(object.GetAddressOf()));
  return object;
}

// Files the calling thread's error information, with the class's ProgID as its source.
void fileErrorInfo(REFCLSID clsid, REFIID iid, const wchar_t* description) noexcept;

}  // namespace tavrin
