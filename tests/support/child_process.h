// A second process for a test: the test program again, playing one role in place of its tests.
//
//   const ChildRole kEcho("echo", [](Channel& parent) { parent.send(parent.receive()); });
//
//   TEST(...) {
//     ChildProcess child(kEcho);
//     child.send("hello");
//     EXPECT_EQ(child.receive(), "hello");
//   }
#pragma once

#include <string>
#include <string_view>

#include "platform/handle.h"

namespace tavrin {

// Lines of text to and from the other process.
class Channel {
 public:
  Channel() = default;
  Channel(Handle input, Handle output) : mInput(std::move(input)), mOutput(std::move(output)) {}

  void send(std::string_view line);

  // Waits for the next line. Empty once the other process has ended.
  std::string receive();

 protected:
  Handle mInput;
  Handle mOutput;
};

// Defined at namespace scope, under a name of one word that no other role of the program has. The
// child runs no fixture, and its assertions reach nobody: it sends what it saw.
struct ChildRole {
  ChildRole(std::string_view roleName, void (*play)(Channel& parent));

  std::string_view name;
};

class ChildProcess : public Channel {
 public:
  explicit ChildProcess(const ChildRole& role);
  ~ChildProcess() { kill(); }

  // Both return when the process has ended. Its exit code is 0 when the role ran to its end.
  DWORD wait();
  void kill();

 private:
  Handle mProcess;
};

}  // namespace tavrin
