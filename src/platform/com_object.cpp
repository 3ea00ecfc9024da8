#include "platform/com_object.h"

#include <comdef.h>
#include <ole2.h>

#include "platform/handle.h"
#include "platform/module.h"

namespace tavrin {
namespace {

// Asks an object for the C++ object behind it. It is recognised by its address, which no other
// module has and which doesn't survive marshalling.
constexpr IID kImplementationId = {
    0x5b1f0c6e, 0x7d42, 0x4a9b, {0x9e, 0x35, 0x61, 0xc8, 0x0a, 0xd4, 0x72, 0xf3}};

// The count of an object under FinalRelease, so that references taken there can't end it again.
constexpr ULONG kDying = 0x4000'0000;

}  // namespace

HRESULT ComObject::create(ComObject* (*make)(), IUnknown* outer, REFIID iid,
                          void** result) noexcept {
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  if (outer != nullptr && iid != IID_IUnknown) return CLASS_E_NOAGGREGATION;

  ComObject* object = nullptr;
  try {
    object = make();
  } catch (...) {
    return E_OUTOFMEMORY;  // the one answer for whatever a constructor can't get
  }
  const ComPtr<IUnknown> inner(&object->mInner);
  if (outer != nullptr) object->mController = outer;
  object->FinalConstruct();
  return inner->QueryInterface(iid, result);
}

ComObject* ComObject::behind(IUnknown* object) noexcept {
  void* found = nullptr;
  if (object != nullptr) object->QueryInterface(kImplementationId, &found);
  return static_cast<ComObject*>(found);
}

HRESULT ComObject::Inner::QueryInterface(REFIID iid, void** result) {
  if (result == nullptr) return E_POINTER;
  if (&iid == &kImplementationId) {
    *result = &mObject;
    return S_OK;
  }
  IUnknown* found = iid == IID_IUnknown ? this : mObject.findInterface(iid);
  *result = found;
  if (found == nullptr) return E_NOINTERFACE;
  found->AddRef();
  return S_OK;
}

ULONG ComObject::Inner::AddRef() { return ++mReferences; }

ULONG ComObject::Inner::Release() {
  if (const ULONG left = --mReferences; left != 0) return left;
  if (isProcessExiting()) return 0;  // what the object needs for an orderly end may be gone

  const ModuleLock untilFreed;
  mReferences = kDying;
  mObject.mController = this;  // an outer object is being destroyed by now
  mObject.FinalRelease();
  delete &mObject;
  return 0;
}

HRESULT Dispatcher::load(LCID locale) {
  if (mTypeInfo) return S_OK;
  ComPtr<ITypeLib> library;
  const HRESULT loaded =
      LoadRegTypeLib(mLibrary.guid, mLibrary.major, mLibrary.minor, locale, &library);
  return FAILED(loaded) ? loaded : library->GetTypeInfoOfGuid(mIid, &mTypeInfo);
}

HRESULT Dispatcher::getTypeInfo(UINT index, LCID locale, ITypeInfo** result) {
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  if (index != 0) return DISP_E_BADINDEX;
  const HRESULT loaded = load(locale);
  return FAILED(loaded) ? loaded : mTypeInfo.CopyTo(result);
}

HRESULT Dispatcher::getIdsOfNames(REFIID reserved, LPOLESTR* names, UINT count, LCID locale,
                                  DISPID* ids) {
  if (reserved != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  const HRESULT loaded = load(locale);
  return FAILED(loaded) ? loaded : mTypeInfo->GetIDsOfNames(names, count, ids);
}

HRESULT Dispatcher::invoke(IDispatch* object, DISPID id, REFIID reserved, LCID locale, WORD flags,
                           DISPPARAMS* arguments, VARIANT* result, EXCEPINFO* exception,
                           UINT* badArgument) {
  if (reserved != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  if (const HRESULT loaded = load(locale); FAILED(loaded)) return loaded;
  // The caller may release the object, and this dispatcher with it, from inside the call.
  const ComPtr<IDispatch> keepAlive(object);
  return mTypeInfo->Invoke(object, id, flags, arguments, result, exception, badArgument);
}

void createByClassId(REFCLSID clsid, REFIID iid, void** result) {
  ComPtr<IUnknown> object;
  HRESULT outcome = CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&object));
  if (SUCCEEDED(outcome)) outcome = OleRun(object.Get());
  if (SUCCEEDED(outcome)) outcome = object->QueryInterface(iid, result);
  if (FAILED(outcome) && outcome != E_NOINTERFACE) throw _com_error(outcome);
}

void fileErrorInfo(REFCLSID clsid, REFIID iid, const wchar_t* description) noexcept {
  ComPtr<ICreateErrorInfo> draft;
  if (FAILED(CreateErrorInfo(&draft))) return;
  draft->SetGUID(iid);
  Unique<wchar_t*, &CoTaskMemFree> progId;
  if (SUCCEEDED(ProgIDFromCLSID(clsid, progId.put()))) draft->SetSource(progId.get());
  draft->SetDescription(const_cast<wchar_t*>(description));

  ComPtr<IErrorInfo> info;
  if (SUCCEEDED(draft.As(&info))) SetErrorInfo(0, info.Get());
}

}  // namespace tavrin
