// A Job and a simulated network printer, for the tests that go through the DLL.
//
//   Rig rig({.family = Family::Series9, .prepare = [](State& state) { ... }});
//   EXPECT_TRUE(ok(rig.control->put_CardThickness(40)));
//   EXPECT_THAT(rig.printCard().document, HasSubstr(R"(thickness="40")"));
#pragma once

#include <functional>
#include <optional>

#include "platform/handle.h"
#include "simulator/network_printer.h"
#include "support/event_capture.h"
#include "system/library.h"

namespace tavrin::test {

using simulator::Code;
using simulator::Family;
using simulator::FaultKind;
using simulator::State;

// Configuration.txt. Every test starts with "CommDelay: 0" and nothing else in it.
std::filesystem::path settingsPath();
std::string settingsText();
void writeSettings(const std::string& text);

// A BMP file whose pixels depend on the seed.
Bytes bitmap(int bitsPerPixel, int width = 8, int height = 8, std::uint8_t seed = 1);

// The document with "UUID" for its job number, which is new each time.
std::string withoutJobNumber(const std::string& document);

// Holds a named mutex on the calling thread.
class HeldMutex {
 public:
  explicit HeldMutex(const std::string& name);
  ~HeldMutex();

 private:
  Handle mMutex;
};

// Makes the library's locks of a named mutex fail at once, and not after thirty seconds, until it
// is reset: an event of the mutex's name. Waits for the mutex's last handle to be closed.
Handle blockMutex(const std::string& name);

// Has the function run on this thread during the library's next wait, as a program's window
// procedure would.
void reenter(std::function<void()> function);

// Works as `outcome` does, and also expects that a failure has left one error record with its id
// in the event log, and a success none. The DLL must be loaded.
class LoggedOutcome {
 public:
  std::string operator()(HRESULT result);

 private:
  EventCapture mEvents{GetModuleHandleW(L"TavrinPrinter.dll")};
};

// A Job and the objects that it hands out.
struct Client {
  Client();

  HRESULT open(const std::string& name) { return job->Open(_bstr_t(name.c_str()), &alarm); }
  bool isOpen() const;

  HRESULT addLayer(SideEnum side, PrintTypeEnum type, const Bytes& image) const;
  HRESULT print() { return job->PrintGraphicsLayers(1, &actionId, &alarm); }

  ComPtr<IJob> job = create<IJob>(CLSID_Job);
  ComPtr<IDevice> device;
  ComPtr<IJobControl> control;
  ComPtr<ILaminator> laminator;
  ComPtr<IFileSystem> files;

  // For the calls' results.
  short alarm = -1;
  LONG actionId = -1;
};

struct RigOptions {
  Family family = Family::Series8;
  std::function<void(State&)> prepare;  // before the Job is opened
  std::string address = "127.0.0.1";
};

// A base, so that the printer outlives the Job.
struct RigPrinter {
  simulator::NetworkPrinter printer;
};

// A client that has opened the printer, whose record of commands is then empty. Throws if it can't.
struct Rig : RigPrinter, Client {
  explicit Rig(const RigOptions& options = {});

  // Prints a colour front and returns the job as the printer received it. Throws if that fails.
  simulator::Job printCard();
  simulator::Job lastJob() const;

  void reserveForAnotherHost();

  // The test's thread holds the device mutex. The test's own calls pass, and the Job's background
  // polls, which would use up faults and show in the record, don't. Reset it to let them and other
  // threads and processes in.
  std::optional<HeldMutex> quiet;
};

}  // namespace tavrin::test
