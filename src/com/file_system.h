// The FileSystem object: the files in the open printer.
#pragma once

#include "com/printer_object.h"

namespace tavrin {

class CFileSystem final : public PrinterObject<IFileSystem> {
 public:
  CFileSystem() : PrinterObject(CLSID_FileSystem) {}
};

}  // namespace tavrin
