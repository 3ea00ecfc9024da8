#include "support/child_process.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "core/text.h"
#include "platform/system_error.h"

namespace tavrin {
namespace {

// The child's command line is: program --child-role NAME INPUT OUTPUT
constexpr std::string_view kRoleFlag = "--child-role";

// Takes the program over before any test or environment starts, if it is to play this role.
class RolePlayer : public testing::EmptyTestEventListener {
 public:
  RolePlayer(std::string_view name, void (*play)(Channel&)) : mName(name), mPlay(play) {}

  void OnTestProgramStart(const testing::UnitTest& /*tests*/) override {
    if (__argc != 5 || __argv[1] != kRoleFlag || __argv[2] != mName) return;
    Channel parent(Handle(LongToHandle(toInt(__argv[3]))), Handle(LongToHandle(toInt(__argv[4]))));
    UINT exitCode = 0;
    try {
      mPlay(parent);
    } catch (...) {
      exitCode = 1;
    }
    TerminateProcess(GetCurrentProcess(), exitCode);
  }

 private:
  std::string_view mName;
  void (*mPlay)(Channel&);
};

void check(BOOL succeeded) {
  if (!succeeded) throw std::runtime_error("No child process: " + getLastErrorDesc());
}

// The child inherits these two handles only: a socket of the test's must close when the test says.
Handle start(std::string_view role, HANDLE input, HANDLE output) {
  HANDLE inherited[] = {input, output};
  SIZE_T size = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::vector<std::byte> storage(size);
  STARTUPINFOEXA startup{{sizeof startup},
                         reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data())};
  check(InitializeProcThreadAttributeList(startup.lpAttributeList, 1, 0, &size));
  const Unique<LPPROC_THREAD_ATTRIBUTE_LIST, &DeleteProcThreadAttributeList> attributes(
      startup.lpAttributeList);
  check(UpdateProcThreadAttribute(attributes.get(), 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                  static_cast<void*>(inherited), sizeof inherited, nullptr,
                                  nullptr));

  char program[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, program, MAX_PATH);
  std::string command = fmt::format("\"{}\" {} {} {} {}", program, kRoleFlag, role,
                                    HandleToLong(input), HandleToLong(output));
  PROCESS_INFORMATION process{};
  check(CreateProcessA(program, command.data(), nullptr, nullptr, TRUE,
                       EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr, &startup.StartupInfo,
                       &process));
  const Handle thread(process.hThread);
  return Handle(process.hProcess);
}

}  // namespace

void Channel::send(std::string_view line) {
  const std::string text = fmt::format("{}\n", line);
  DWORD count = 0;
  WriteFile(mOutput.get(), text.data(), static_cast<DWORD>(text.size()), &count, nullptr);
}

std::string Channel::receive() {
  std::string line;
  char c = 0;
  DWORD count = 0;
  while (ReadFile(mInput.get(), &c, 1, &count, nullptr) && c != '\n') line += c;
  return line;
}

ChildRole::ChildRole(std::string_view roleName, void (*play)(Channel& parent)) : name(roleName) {
  testing::UnitTest::GetInstance()->listeners().Append(new RolePlayer(name, play));  // owned there
}

ChildProcess::ChildProcess(const ChildRole& role) {
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  Handle childInput;
  Handle childOutput;
  check(CreatePipe(childInput.put(), mOutput.put(), &inheritable, 0));
  check(CreatePipe(mInput.put(), childOutput.put(), &inheritable, 0));
  mProcess = start(role.name, childInput.get(), childOutput.get());
}

DWORD ChildProcess::wait() {
  DWORD exitCode = STILL_ACTIVE;
  WaitForSingleObject(mProcess.get(), INFINITE);
  GetExitCodeProcess(mProcess.get(), &exitCode);
  return exitCode;
}

void ChildProcess::kill() {
  TerminateProcess(mProcess.get(), 2);
  wait();
}

}  // namespace tavrin
