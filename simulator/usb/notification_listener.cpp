/*
 * Waits for one kind of device event on one interface path. Windows sends such events to a window,
 * so a hidden one is created, whose procedure sets mHeard. Messages sent from elsewhere arrive
 * only while the window's own thread looks at its queue, so hearsItWithin must run on the thread
 * that constructed the listener.
 */
#include "simulator/usb/notification_listener.h"

#include <dbt.h>

namespace simulator {
namespace {

void takeSentMessages() {
  MSG message;
  // The peek itself delivers sent messages to windowProc; what it returns doesn't matter.
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

}  // namespace

NotificationListener::NotificationListener(WPARAM event, std::string_view path)
    : mEvent(event),
      mPath(path.begin(), path.end()),
      mWindow(CreateWindowExW(0, L"Message", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                              nullptr)) {
  check(mWindow != nullptr, "Creating a window");
  // The pointer must be stored before windowProc is installed, as that reads it. The listener
  // mustn't move while the window exists.
  SetWindowLongPtrW(mWindow.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(mWindow.get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&windowProc));

  DEV_BROADCAST_DEVICEINTERFACE_W filter{.dbcc_size = sizeof filter,
                                         .dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE};
  mRegistration.reset(
      RegisterDeviceNotificationW(mWindow.get(), &filter, DEVICE_NOTIFY_ALL_INTERFACE_CLASSES));
  check(mRegistration != nullptr, "Registering for device notifications");

  // A thread that hasn't looked at its queue for five seconds counts as hung, and is passed over.
  takeSentMessages();
}

bool NotificationListener::hearsItWithin(std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!mHeard && std::chrono::steady_clock::now() < deadline) {
    // Wakes early for a sent message, and otherwise after 50 ms to look at the deadline again.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_SENDMESSAGE);
    takeSentMessages();
  }
  return mHeard;
}

LRESULT CALLBACK NotificationListener::windowProc(HWND window, UINT message, WPARAM wParam,
                                                  LPARAM lParam) {
  auto* self = reinterpret_cast<NotificationListener*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_DEVICECHANGE && wParam == self->mEvent) {
    const auto* notice = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(lParam);
    // The comparison ignores case, so the path may be spelled either way.
    if (lstrcmpiW(notice->dbcc_name, self->mPath.c_str()) == 0) self->mHeard = true;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace simulator
