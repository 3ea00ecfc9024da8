/*
 * Opens the driver's control device, and installs and starts the driver's service when that fails.
 * Opening and starting alternate until a handle is obtained or the time is up, so it doesn't
 * matter which process gets the driver running.
 */
#include "simulator/usb/driver_service.h"

#include <winsvc.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace simulator {
namespace {

using Service = Owned<SC_HANDLE, &CloseServiceHandle>;

constexpr const wchar_t* kServiceName = L"TavrinUsb";
constexpr std::chrono::seconds kStartTimeout{120};

OwnedHandle tryOpen() {
  HANDLE device = CreateFileW(L"\\\\.\\TavrinUsb", GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  // CreateFileW reports failure with INVALID_HANDLE_VALUE, but the caller's loop tests for null.
  return OwnedHandle(device != INVALID_HANDLE_VALUE ? device : nullptr);
}

std::filesystem::path driverFile() {
  std::wstring program(4096, L'\0');
  program.resize(GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size())));
  return std::filesystem::path(program).replace_filename(L"TavrinUsb.sys");
}

// Another process may be doing the same.
void startService() {
  // Only Wine's ntdll exports this function. The test precedes any use of the service manager, so
  // nothing is installed on Windows.
  if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") == nullptr) {
    throw std::runtime_error("The simulated USB printer runs only under Wine");
  }
  const Service manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
  check(manager != nullptr, "Opening the service manager");

  Service service(CreateServiceW(manager.get(), kServiceName, nullptr, SERVICE_ALL_ACCESS,
                                 SERVICE_KERNEL_DRIVER, SERVICE_DEMAND_START, SERVICE_ERROR_IGNORE,
                                 driverFile().c_str(), nullptr, nullptr, nullptr, nullptr,
                                 nullptr));
  // Creation fails if the service is already installed, in which case the existing one is opened.
  if (!service) service.reset(OpenServiceW(manager.get(), kServiceName, SERVICE_ALL_ACCESS));
  check(service != nullptr, "Installing the USB driver");

  // On a busy machine the service manager gives up before the driver is up.
  if (StartServiceW(service.get(), 0, nullptr)) return;
  const DWORD error = GetLastError();
  // With these errors the driver may be running already or soon, so openUsbDriver goes on trying.
  // Others end the attempt.
  check(error == ERROR_SERVICE_ALREADY_RUNNING || error == ERROR_SERVICE_REQUEST_TIMEOUT ||
            error == ERROR_SERVICE_DATABASE_LOCKED,
        "Starting the USB driver");
}

}  // namespace

OwnedHandle openUsbDriver() {
  const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
  OwnedHandle driver = tryOpen();
  while (!driver) {
    // The deadline is tested between rounds, so a slow start can overrun it.
    check(std::chrono::steady_clock::now() < deadline, "Opening the USB driver");
    startService();
    driver = tryOpen();
    if (!driver) Sleep(50);
  }
  return driver;
}

}  // namespace simulator
