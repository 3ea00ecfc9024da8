// The JobControl object: the settings of the next job.
#pragma once

#include "com/printer_object.h"

namespace tavrin {

class CJobControl final : public PrinterObject<IJobControl> {
 public:
  CJobControl() : PrinterObject(CLSID_JobControl) {}

  bool attach(const std::shared_ptr<Session>& session) override {
    return PrinterObject::attach(session) && attachTo(mCustomMagSettings.Get(), session);
  }

 private:
  ComPtr<ICustomMagSettings> mCustomMagSettings =
      createByClassId<ICustomMagSettings>(CLSID_CustomMagSettings);
};

}  // namespace tavrin
