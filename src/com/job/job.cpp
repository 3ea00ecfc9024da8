// The Job's lifetime, and the objects that it hands out.
#include "com/job/job.h"

#include <optional>

#include "core/trace.h"

namespace tavrin {

CJob::CJob()
    : PrinterObject(CLSID_Job),
      mIDevice(createByClassId<IDevice>(CLSID_Device)),
      mILaminator(createByClassId<ILaminator>(CLSID_Laminator)),
      mIJobControl(createByClassId<IJobControl>(CLSID_JobControl)),
      mIUtilities(createByClassId<IUtilities>(CLSID_Utilities)),
      mIFileSystem(createByClassId<IFileSystem>(CLSID_FileSystem)) {
  mObjectsAttached = attach(mOwnSession) && attachTo(mIDevice.Get(), mOwnSession) &&
                     attachTo(mIJobControl.Get(), mOwnSession) &&
                     attachTo(mILaminator.Get(), mOwnSession) &&
                     attachTo(mIFileSystem.Get(), mOwnSession);
}

void CJob::FinalConstruct() noexcept try {
  useBuiltInLinkSettings();
  const MutexLock final(kFinalMutex);
  const MutexLock file(kFileAccessMutex);
  readSettingsAtConstruction();
} catch (...) {
  DebugTrace("CJob::FinalConstruct - the built-in settings stay\n");
}

void CJob::FinalRelease() noexcept {
  mWorkers.stop();
  std::optional<MutexLock> final;
  try {
    final.emplace(kFinalMutex);
  } catch (...) {
    DebugTrace("CJob::FinalRelease - going on without the mutex\n");
  }
  abandonOpen();
}

template <class Interface>
HRESULT CJob::handOutObject(const char* method, const ComPtr<Interface>& object, Interface** out) {
  return withLocks(method, [&](Call&) {
    requireNonNull(out);
    if (!object && std::same_as<Interface, ILaminator>) {
      Call::fail(ErrorId::Unexpected, Severity::Retry,
                 "Unexpected error obtaining Laminator interface");
    }
    if (!object) throw _com_error(E_POINTER);
    object.CopyTo(out);
  });
}

HRESULT CJob::get_Device(IDevice** pVal) { return handOutObject("GetDevice", mIDevice, pVal); }

HRESULT CJob::get_JobControl(IJobControl** pVal) {
  return handOutObject("GetJobControl", mIJobControl, pVal);
}

HRESULT CJob::get_Laminator(ILaminator** pVal) {
  return handOutObject("GetLaminator", mILaminator, pVal);
}

HRESULT CJob::get_Utilities(IUtilities** pVal) {
  return handOutObject("GetUtilities", mIUtilities, pVal);
}

HRESULT CJob::get_FileSystem(IFileSystem** pVal) {
  return handOutObject("GetFileSystem", mIFileSystem, pVal);
}

}  // namespace tavrin
