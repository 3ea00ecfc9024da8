#include "bench/process.h"

#include <fmt/core.h>

#include <stdexcept>

#include "platform/module.h"
#include "platform/system_error.h"

namespace tavrin::bench {
namespace {

void check(BOOL succeeded) {
  if (!succeeded) throw std::runtime_error("No process: " + getLastErrorDesc());
}

}  // namespace

std::filesystem::path besideProgram(std::string_view name) {
  return std::filesystem::path(modulePath(nullptr)).replace_filename(name);
}

Process::Process(std::string_view program, std::string_view arguments) {
  Handle itsInput;
  Handle itsOutput;
  check(CreatePipe(itsInput.put(), mOutput.put(), nullptr, 0));
  check(CreatePipe(mInput.put(), itsOutput.put(), nullptr, 0));
  for (const Handle* end : {&itsInput, &itsOutput}) {
    check(SetHandleInformation(end->get(), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT));
  }

  std::string command = fmt::format("\"{}\" {}", besideProgram(program).string(), arguments);
  STARTUPINFOA startup{.cb = sizeof startup,
                       .dwFlags = STARTF_USESTDHANDLES,
                       .hStdInput = itsInput.get(),
                       .hStdOutput = itsOutput.get(),
                       .hStdError = GetStdHandle(STD_ERROR_HANDLE)};
  PROCESS_INFORMATION process{};
  check(CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &startup, &process));
  const Handle thread(process.hThread);
  mProcess.reset(process.hProcess);
}

Process::~Process() {
  TerminateProcess(mProcess.get(), 0);
  WaitForSingleObject(mProcess.get(), INFINITE);
}

void Process::send(std::string_view line) {
  const std::string text = fmt::format("{}\n", line);
  DWORD count = 0;
  check(WriteFile(mOutput.get(), text.data(), static_cast<DWORD>(text.size()), &count, nullptr));
}

std::string Process::receive() {
  std::string line;
  while (true) {
    char c = 0;
    DWORD count = 0;
    check(ReadFile(mInput.get(), &c, 1, &count, nullptr));
    if (c == '\n') return line;
    if (c != '\r') line += c;
  }
}

Printer::Printer(std::string address, std::string_view options)
    : mAddress(std::move(address)),
      mProcess("tavrin_printer_simulator.exe", fmt::format("--address {} {}", mAddress, options)) {
  mProcess.receive();
}

}  // namespace tavrin::bench
