// A caller's DLL that keeps its Job in a global, and so ends it while the loader lock is held.
#include <windows.h>

#include <TavrinPrinter.h>
#include <comdef.h>
#include <wrl/client.h>

#include <string>
#include <string_view>

namespace {

struct Printer {
  ~Printer() {
    if (!job) return;
    const HRESULT closed = job->Close();
    job.Reset();
    reportEnd(closed);
  }

  Microsoft::WRL::ComPtr<IJob> job;
  void (*reportEnd)(HRESULT closed) = nullptr;
} printer;

}  // namespace

extern "C" __declspec(dllexport) HRESULT openPrinter(const char* address,
                                                     void (*reportEnd)(HRESULT)) {
  printer.reportEnd = reportEnd;
  const HRESULT created =
      CoCreateInstance(CLSID_Job, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&printer.job));
  if (FAILED(created)) return created;
  const std::string_view text = address;
  short alarm = 0;
  return printer.job->Open(_bstr_t(std::wstring(text.begin(), text.end()).c_str()), &alarm);
}
