// The other processes of a measurement: simulated printers, and further copies of this program.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/handle.h"

namespace tavrin::bench {

// A file in this program's folder.
std::filesystem::path besideProgram(std::string_view name);

// A program whose standard input and output are lines to and from us. It ends with this object.
class Process {
 public:
  Process(std::string_view program, std::string_view arguments);
  ~Process();

  void send(std::string_view line);
  // Waits for the next line. Throws if the process ends first.
  std::string receive();

 private:
  Handle mInput;
  Handle mOutput;
  Handle mProcess;
};

// A simulated printer that is ready. Its memory and threads are not this process's.
class Printer {
 public:
  explicit Printer(std::string address = "127.0.0.1", std::string_view options = "");

  const std::string& address() const { return mAddress; }

 private:
  std::string mAddress;
  Process mProcess;
};

}  // namespace tavrin::bench
