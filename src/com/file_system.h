// The FileSystem object: the files in the open printer.
#pragma once

#include "com/printer_object.h"

namespace tavrin {

class CFileSystem final : public PrinterObject<IFileSystem> {
 public:
  CFileSystem() : PrinterObject(CLSID_FileSystem) {}

  STDMETHODIMP GetVolumesList(VARIANT* volumes, short* alarmCode) override;
  STDMETHODIMP GetDirectoryList(BSTR directory, VARIANT* directories, VARIANT* files,
                                short* alarmCode) override;
  STDMETHODIMP ReadFile(BSTR fileName, VARIANT* fileData, short* alarmCode) override;
  STDMETHODIMP WriteFile(VARIANT fileData, BSTR fileName, FileModeEnum fileMode,
                         short* alarmCode) override;
  STDMETHODIMP RemoveFile(BSTR fileName, short* alarmCode) override;

 private:
  // As onPrinter, and an alarm goes to the event log as well.
  template <class Body>
  HRESULT onFiles(const char* method, short* alarmCode, Body body);
};

}  // namespace tavrin
