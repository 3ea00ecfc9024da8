// A Job that is closed and released by the global destructors of a caller's DLL.
#include "support/child_process.h"
#include "system/printer_fixture.h"

namespace tavrin::test {
namespace {

constexpr DWORD kExitCode = 42;

const ChildRole kPlugInHost("plug-in-host", [](Channel& parent) {
  // The exit code wouldn't tell: the system swallows a crash in a DLL's last moments.
  static Channel* const channel = &parent;
  const auto reportEnd = [](HRESULT closed) { channel->send(std::to_string(closed)); };

  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  Library plugIn(LoadLibraryA("plug_in.dll"));
  void* entry = reinterpret_cast<void*>(GetProcAddress(plugIn.get(), "openPrinter"));
  const auto openPrinter = reinterpret_cast<HRESULT (*)(const char*, void (*)(HRESULT))>(entry);
  parent.send(outcome(openPrinter(parent.receive().c_str(), reportEnd)));
  if (parent.receive() == "unload") plugIn.reset();
  ExitProcess(kExitCode);
});

void runHost(const std::string& ending, HRESULT closed) {
  const simulator::NetworkPrinter printer;
  ChildProcess host(kPlugInHost);
  host.send(printer.address());
  ASSERT_EQ(host.receive(), "S_OK");
  host.send(ending);
  EXPECT_EQ(host.receive(), std::to_string(closed));
  EXPECT_EQ(host.wait(), kExitCode);
}

// No thread can end until the plug-in has gone.
TEST(PlugIn, MayBeUnloadedWithItsJobOpen) { runHost("unload", S_OK); }

// The library was loaded later than the plug-in, so its own globals have ended by then.
TEST(PlugIn, MayKeepItsJobUntilTheProcessExits) { runHost("exit", RPC_E_DISCONNECTED); }

}  // namespace
}  // namespace tavrin::test
