#include "com/utilities.h"
#include "core/entry_points.h"
#include "interface/script_ids.h"

namespace tavrin {

std::span<ClassFactory> objectMap() noexcept {
  static ClassFactory rows[] = {
      {CLSID_Utilities, IDR_Utilities, ComObject::create<CUtilities>},
  };
  return rows;
}

}  // namespace tavrin
