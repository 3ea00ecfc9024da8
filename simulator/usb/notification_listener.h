// Hears devices come and go, as the code under test does.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "simulator/usb/win32.h"

namespace simulator {

// Wine tells the windows of a process one after the other, in the order in which they registered.
// Once a new listener has heard an event, every older window has therefore dealt with it.
class NotificationListener {
 public:
  // Listens, on the calling thread, for one DBT_ event of one device.
  NotificationListener(WPARAM event, std::string_view path);
  NotificationListener(const NotificationListener&) = delete;
  NotificationListener& operator=(const NotificationListener&) = delete;

  bool hearsItWithin(std::chrono::milliseconds timeout) const;

 private:
  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  WPARAM mEvent;
  std::wstring mPath;
  bool mHeard = false;
  Owned<HWND, &DestroyWindow> mWindow;
  Owned<HDEVNOTIFY, &UnregisterDeviceNotification> mRegistration;
};

}  // namespace simulator
