#include "link/usb/usb_printer_wnd.h"

#include <windows.h>

#include <dbt.h>

#include <chrono>
#include <exception>
#include <string>

#include "core/trace.h"
#include "core/var_utils.h"
#include "link/usb/usb_enumeration.h"
#include "platform/wait.h"

namespace tavrin {
namespace {

// Bounded, because a thread can't start while its creator holds the loader lock.
constexpr DWORD kInitTimeoutMs = 10'000;

void unregisterClass(ATOM windowClass) {
  UnregisterClassW(reinterpret_cast<const wchar_t*>(windowClass), GetModuleHandleW(nullptr));
}

using WindowClass = Unique<ATOM, &unregisterClass>;
using Window = Unique<HWND, &DestroyWindow>;
using Notification = Unique<HDEVNOTIFY, &UnregisterDeviceNotification>;

std::string pathOf(const DEV_BROADCAST_HDR& header) {
  const auto& notice = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W&>(header);
  return VarUtils::WStringtoString(notice.dbcc_name);
}

// True when the notice concerned a device interface.
bool onDeviceChange(USBPrinter& printer, WORD event, const DEV_BROADCAST_HDR* header) {
  if (event < DBT_DEVICEARRIVAL || event > DBT_DEVICEREMOVECOMPLETE) return false;
  if (header == nullptr || header->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE) return false;

  // Every stage of a removal counts as one, even a request that is later refused.
  if (event == DBT_DEVICEARRIVAL) {
    printer.onArrival(pathOf(*header));
  } else {
    printer.onRemoval(pathOf(*header));
  }
  return true;
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  auto* printer = reinterpret_cast<USBPrinter*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message != WM_DEVICECHANGE || printer == nullptr) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
  try {
    return onDeviceChange(*printer, LOWORD(wParam), reinterpret_cast<DEV_BROADCAST_HDR*>(lParam));
  } catch (const std::exception&) {
    DebugTrace("USBPrinterWnd::windowProc - notification dropped\n");
    return FALSE;
  }
}

}  // namespace

USBPrinterWnd::USBPrinterWnd(USBPrinter& printer)
    : mPrinter(printer), mInitDone(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
  if (mInitDone && mThread.start([this] { listen(); })) {
    WaitForSingleObject(mInitDone.get(), kInitTimeoutMs);
  }
}

void USBPrinterWnd::listen() {
  // A class for each window, so that none has to know whether it is the last.
  const std::wstring className = L"USBPrinterWndClass_" + std::to_wstring(GetCurrentThreadId());
  const WNDCLASSW description{.lpfnWndProc = &windowProc,
                              .hInstance = GetModuleHandleW(nullptr),
                              .lpszClassName = className.c_str()};
  const WindowClass windowClass(RegisterClassW(&description));
  const Window window(CreateWindowExW(0, className.c_str(), L"USBPrinterWnd", 0, 0, 0, 0, 0,
                                      HWND_MESSAGE, nullptr, description.hInstance, nullptr));
  Notification notification;
  if (window) {
    SetWindowLongPtrW(window.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&mPrinter));
    DEV_BROADCAST_DEVICEINTERFACE_W filter{.dbcc_size = sizeof filter,
                                           .dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE,
                                           .dbcc_classguid = usbPrinterInterfaceClass()};
    notification.reset(
        RegisterDeviceNotificationW(window.get(), &filter, DEVICE_NOTIFY_WINDOW_HANDLE));
  }
  SetEvent(mInitDone.get());

  // Waiting dispatches the window's messages.
  while (window && wait(std::chrono::hours(24))) {
  }
}

}  // namespace tavrin
