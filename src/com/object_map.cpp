#include "com/device/device.h"
#include "com/file_system.h"
#include "com/job/job.h"
#include "com/job_control/custom_mag_settings.h"
#include "com/job_control/job_control.h"
#include "com/laminator/laminator.h"
#include "com/utilities.h"
#include "core/entry_points.h"
#include "interface/script_ids.h"

namespace tavrin {

std::span<ClassFactory> objectMap() noexcept {
  static ClassFactory rows[] = {
      {CLSID_Utilities, IDR_Utilities, ComObject::create<CUtilities>},
      {CLSID_CustomMagSettings, IDR_CustomMagSettings, ComObject::create<CCustomMagSettings>},
      {CLSID_Device, IDR_Device, ComObject::create<CDevice>},
      {CLSID_JobControl, IDR_JobControl, ComObject::create<CJobControl>},
      {CLSID_FileSystem, IDR_FileSystem, ComObject::create<CFileSystem>},
      {CLSID_Laminator, IDR_Laminator, ComObject::create<CLaminator>},
      {CLSID_Job, IDR_Job, ComObject::create<CJob>},
  };
  return rows;
}

}  // namespace tavrin
