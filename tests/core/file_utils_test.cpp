#include "core/file_utils.h"

#include <windows.h>

#include <gmock/gmock.h>
#include <shlobj.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <future>

#include "core/error.h"
#include "core/text.h"
#include "support/child_process.h"
#include "support/import_patch.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using namespace FileUtils;
using testing::AnyOf;
using testing::ElementsAre;
using testing::StartsWith;

constexpr char kSdk[] = R"(C:\ProgramData\Pelko Technologies\QLT Series Card Printer SDK)";
constexpr char kOlder[] = R"(C:\users\Public\Documents\QLT Series Card Printer SDK)";
constexpr char kScratch[] = R"(C:\scratch)";

fs::path settingsIn(const fs::path& folder) { return folder / "Configuration.txt"; }
fs::path scratch(const fs::path& file) { return kScratch / file; }

void put(const fs::path& path, std::string_view text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string contentOf(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator(file), {}};
}

constexpr char kNone[] = "(none)";

std::string settingsOf(const fs::path& folder) {
  return fs::exists(settingsIn(folder)) ? contentOf(settingsIn(folder)) : kNone;
}

void putSettings(const fs::path& folder, const std::string& settings) {
  if (settings != kNone) put(settingsIn(folder), settings);
}

// A read-only file refuses its removal, by the move as by a test.
void setReadOnly(const fs::path& path, bool readOnly) {
  SetFileAttributesW(path.c_str(), readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
}

void removeOlderFolder() {
  setReadOnly(settingsIn(kOlder), false);
  fs::remove_all(kOlder);
}

std::ptrdiff_t countFiles(const fs::path& folder) {
  return std::distance(fs::directory_iterator(folder), {});
}

Error failureToRead(const fs::path& path) {
  try {
    readFile(path.native(), "Upgrade");
  } catch (const Error& error) {
    return error;
  }
  return {};
}

BOOL WINAPI failWithFullDisk() {
  SetLastError(ERROR_DISK_FULL);
  return FALSE;
}

// A shell that finds the common application data at most.
template <bool FindsCommonData>
struct FailingShell {
  static HRESULT WINAPI lookUp(HWND, int id, HANDLE, DWORD, LPSTR path) {
    if (!FindsCommonData || id != CSIDL_COMMON_APPDATA) return E_FAIL;
    lstrcpyA(path, "C:\\ProgramData");
    return S_OK;
  }
  static void* WINAPI getProcAddress() { return reinterpret_cast<void*>(&lookUp); }

  ImportPatch patch{nullptr, "GetProcAddress", &getProcAddress};
};

// The program's file calls count down, and the one that reaches 0 ends the process instead of
// running, as a crash or a TerminateProcess would end it there.
int gCallsLeft = 0;
constexpr UINT kEndedAtTheCall = 3;

template <std::size_t Length>
struct FunctionName {
  constexpr FunctionName(const char (&name)[Length]) { std::copy_n(name, Length, text); }
  char text[Length];
};

template <FunctionName name, class Function>
struct Ending;

template <FunctionName name, class Result, class... Args>
struct Ending<name, Result(Args...)> {
  static ImportPatch patch() {
    // From kernel32 itself, as the program's own import leads here.
    real = reinterpret_cast<Result (*)(Args...)>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name.text)));
    return {nullptr, name.text, &call};
  }
  static Result WINAPI call(Args... args) {
    if (--gCallsLeft == 0) TerminateProcess(GetCurrentProcess(), kEndedAtTheCall);
    return real(args...);
  }
  static inline Result (*real)(Args...) = nullptr;
};

// Told the number of the call that ends it, looks up the data folder; says so if it gets through.
const ChildRole kMover("mover", [](Channel& parent) {
  gCallsLeft = toInt(parent.receive());
  {
    const std::array<ImportPatch, 15> ends = {
        Ending<"GetFileAttributesA", decltype(GetFileAttributesA)>::patch(),
        Ending<"CreateDirectoryA", decltype(CreateDirectoryA)>::patch(),
        Ending<"CreateFileA", decltype(CreateFileA)>::patch(),
        Ending<"GetFileSizeEx", decltype(GetFileSizeEx)>::patch(),
        Ending<"ReadFile", decltype(ReadFile)>::patch(),
        Ending<"GetFileInformationByHandle", decltype(GetFileInformationByHandle)>::patch(),
        Ending<"WriteFile", decltype(WriteFile)>::patch(),
        Ending<"FlushFileBuffers", decltype(FlushFileBuffers)>::patch(),
        Ending<"MoveFileExA", decltype(MoveFileExA)>::patch(),
        Ending<"ReplaceFileA", decltype(ReplaceFileA)>::patch(),
        Ending<"MoveFileA", decltype(MoveFileA)>::patch(),
        Ending<"DeleteFileA", decltype(DeleteFileA)>::patch(),
        Ending<"SetFileInformationByHandle", decltype(SetFileInformationByHandle)>::patch(),
        Ending<"CloseHandle", decltype(CloseHandle)>::patch(),
        Ending<"RemoveDirectoryA", decltype(RemoveDirectoryA)>::patch(),
    };
    getSDKDataFolder(DataFolder::Sdk);
  }
  parent.send("finished");
});

class Files : public testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(fs::path(kSdk).parent_path());
    removeOlderFolder();
    fs::remove_all(kScratch);
    fs::create_directory(kScratch);
    fs::current_path("C:\\");  // where a path that lacks its folder would lead
  }
  void TearDown() override { fs::current_path(mStart); }

 private:
  fs::path mStart = fs::current_path();
};

TEST_F(Files, TheDataFolderIsMadeOnlyWhenItIsAskedFor) {
  EXPECT_EQ(getSDKDataFolder(DataFolder::AboveCommonData), "C:");
  EXPECT_FALSE(pathExists(kSdk));
  EXPECT_EQ(getSDKDataFolder(DataFolder::Sdk), kSdk);
  EXPECT_TRUE(fs::is_directory(kSdk));
}

TEST_F(Files, TheSettingsOfAnOlderReleaseAreMovedIn) {
  put(settingsIn(kSdk), "SPM: 0\r\nCommDelay: 5\r\n");
  put(settingsIn(kOlder), "SPM: 1\r\n");
  getSDKDataFolder(DataFolder::Sdk);
  EXPECT_EQ(contentOf(settingsIn(kSdk)), "SPM: 1\r\n");
  EXPECT_FALSE(fs::exists(kOlder));

  put(settingsIn(kOlder), "SPM: 2\r\n");
  put(fs::path(kOlder) / "notes.txt", "mine");
  EXPECT_EQ(readSettings().integer("SPM"), 2);
  EXPECT_EQ(countFiles(kOlder), 1);
}

// The write of ours fails, or the older file's removal after it; ours may not have been there.
TEST_F(Files, AMoveThatFailsLeavesBothFiles) {
  for (const char* step : {"WriteFile", "SetFileInformationByHandle"}) {
    for (const std::string ours : {"SPM: 0\r\n", kNone}) {
      fs::remove_all(kSdk);
      putSettings(kSdk, ours);
      putSettings(kOlder, "SPM: 1\r\n");
      {
        const ImportPatch patch(nullptr, step, &failWithFullDisk);
        getSDKDataFolder(DataFolder::Sdk);
      }
      EXPECT_EQ(settingsOf(kSdk), ours) << step;
      EXPECT_EQ(countFiles(kSdk), ours == kNone ? 0 : 1) << step;
      EXPECT_EQ(settingsOf(kOlder), "SPM: 1\r\n") << step;
    }
  }
}

// Wherever the process ends, the older settings are in one file at least, and ours is whole. A
// read-only older file stays, and ours keeps what it held.
TEST_F(Files, AProcessThatEndsDuringAMoveLosesNoSetting) {
  const std::string older = "SPM: 1\r\n";
  for (const bool readOnly : {false, true}) {
    for (const std::string ours : {"SPM: 0\r\n", kNone}) {
      SCOPED_TRACE(readOnly ? "read-only" : "writable");
      const std::string moved = readOnly ? ours : older;  // in ours once the move is through
      bool bothHeldTheOlderSettings = false;
      for (int call = 1;; ++call) {
        ASSERT_LE(call, 100) << "The move never got through";
        fs::remove_all(kSdk);
        removeOlderFolder();
        putSettings(kSdk, ours);
        putSettings(kOlder, older);
        setReadOnly(settingsIn(kOlder), readOnly);

        ChildProcess mover(kMover);
        mover.send(std::to_string(call));
        const bool finished = mover.receive() == "finished";
        EXPECT_EQ(mover.wait(), finished ? 0U : kEndedAtTheCall) << call;

        const std::string inOurs = settingsOf(kSdk);
        const std::string inOlder = settingsOf(kOlder);
        EXPECT_THAT(inOurs, AnyOf(ours, moved)) << call;
        EXPECT_TRUE(inOurs == older || inOlder == older) << call;
        bothHeldTheOlderSettings |= inOurs == older && inOlder == older;
        if (finished) {
          EXPECT_EQ(inOurs, moved);
          EXPECT_EQ(fs::exists(kOlder), readOnly);
          break;
        }
      }
      // An end between our write and the older file's removal was among them; a read-only file's
      // content goes nowhere.
      EXPECT_EQ(bothHeldTheOlderSettings, !readOnly) << ours;
    }
  }
}

TEST_F(Files, AFailedLookupNeverLeadsToTheRootOfTheDrive) {
  const fs::path planted = settingsIn("C:\\");
  put(planted, "SPM: 1\r\n");
  {
    const FailingShell<false> shell;
    EXPECT_EQ(getSDKDataFolder(DataFolder::Sdk), "");
    EXPECT_EQ(readValueFromConfigFile("SPM"), "");
    EXPECT_FALSE(writeSettings({{"SPM", "2"}}));
  }
  EXPECT_EQ(readTextFile("", "Configuration"), "[INVALID]");
  EXPECT_FALSE(writeTextFile("", "Configuration", "text"));
  EXPECT_FALSE(deleteFile("", "Configuration", "txt"));
  EXPECT_EQ(contentOf(planted), "SPM: 1\r\n");
  fs::remove(planted);
}

TEST_F(Files, NothingIsMovedWhenTheDocumentsFolderIsNotFound) {
  const fs::path planted = "C:\\QLT Series Card Printer SDK";
  put(settingsIn(planted), "SPM: 1\r\n");
  {
    const FailingShell<true> shell;
    EXPECT_EQ(getSDKDataFolder(DataFolder::Sdk), kSdk);
  }
  EXPECT_EQ(countFiles(kSdk), 0);
  EXPECT_EQ(fs::remove_all(planted), 2U);
}

TEST_F(Files, TheShellLibraryIsLoadedFromTheSystemFolderOnly) {
  static std::wstring asked;
  const ImportPatch patch(
      nullptr, "LoadLibraryW", +[](LPCWSTR path) -> HMODULE {
        asked = path;
        return nullptr;
      });
  EXPECT_EQ(getSDKDataFolder(DataFolder::Sdk), "");
  EXPECT_EQ(asked, L"C:\\windows\\system32\\SHFolder.dll");
}

TEST_F(Files, WritingAKeyRebuildsTheSettingsFile) {
  EXPECT_EQ(readValueFromConfigFile("IPVersion"), "");
  writeValueToConfigFile("IPVersion", "6");
  EXPECT_EQ(contentOf(settingsIn(kSdk)), "IPVersion: 6\r\n");
  EXPECT_EQ(readValueFromConfigFile("IPVersion"), "6.00");

  EXPECT_TRUE(writeSettings({{"TCPPort", "9100"}, {"HttpPort", "80"}}));
  writeValueToConfigFile("HttpPort", "8");
  EXPECT_EQ(contentOf(settingsIn(kSdk)), "IPVersion: 6.00\r\nTCPPort: 9100.00\r\nHttpPort: 8\r\n");

  std::vector<std::string> lines = {"first"};
  readLineData(kSdk, "Configuration.txt", lines);
  EXPECT_THAT(lines, ElementsAre("first", "IPVersion: 6.00", "TCPPort: 9100.00", "HttpPort: 8.00"));
}

TEST_F(Files, ConcurrentWritersLoseNoSetting) {
  std::vector<std::future<void>> writers;
  for (const char name : {'A', 'B', 'C', 'D'}) {
    writers.push_back(std::async(std::launch::async, [name] {
      for (const char digit : {'1', '2', '3'})
        writeValueToConfigFile(std::string{name, digit}, "1");
    }));
  }
  writers.clear();
  EXPECT_EQ(readSettings().lines().size(), 12U);
}

TEST_F(Files, AFailureAtAnyStepOfAWriteIsReportedAndKeepsTheOldSettings) {
  put(settingsIn(kSdk), "SPM: 1\r\n");
  for (const char* step : {"CreateFileA", "ReadFile", "WriteFile", "FlushFileBuffers"}) {
    {
      const ImportPatch patch(nullptr, step, &failWithFullDisk);
      EXPECT_FALSE(writeSettings({{"TCPPort", "9100"}})) << step;
    }
    EXPECT_EQ(contentOf(settingsIn(kSdk)), "SPM: 1\r\n") << step;
    EXPECT_EQ(countFiles(kSdk), 1) << step;
  }

  const std::ifstream inUse(settingsIn(kSdk));
  EXPECT_FALSE(writeTextFile(kSdk, "Configuration", "text"));
  EXPECT_EQ(contentOf(settingsIn(kSdk)), "SPM: 1\r\n");
  EXPECT_EQ(countFiles(kSdk), 1);
}

TEST_F(Files, WithoutTheMutexTheSettingsAreNeitherReadNorWritten) {
  put(settingsIn(kSdk), "SPM: 1\r\n");
  // An object of another kind under its name makes the lock fail at once.
  const Handle taken(CreateEventA(nullptr, FALSE, FALSE, "Global\\QLT-AtomicOperation-FileAccess"));
  EXPECT_THROW(readSettings(), Error);
  EXPECT_EQ(readValueFromConfigFile("SPM"), "");
  writeValueToConfigFile("SPM", "2");
  EXPECT_EQ(contentOf(settingsIn(kSdk)), "SPM: 1\r\n");
}

TEST_F(Files, ReadFileOpensTheWidePath) {
  put(scratch(L"a\u015Cb"), std::string_view("\0\r\n\x1A\xFF", 5));
  put(scratch("a\\b"), "another file");
  EXPECT_THAT(readFile(scratch(L"a\u015Cb").native(), ""), ElementsAre(0, 13, 10, 0x1A, 0xFF));

  put(scratch("empty"), "");
  EXPECT_THAT(readFile(scratch("empty").native(), ""), ElementsAre());
}

TEST_F(Files, ReadFileRefusesAMissingFileAndOneOfFourGiB) {
  const Error missing = failureToRead(scratch("missing"));
  EXPECT_EQ(missing, Error("Upgrade", 65535, Severity::Retry));
  EXPECT_EQ(missing.getDescription(), "Error opening file: File not found.\r\n");

  put(scratch("huge"), "");
  const ImportPatch patch(
      nullptr, "GetFileSizeEx", +[](HANDLE, LARGE_INTEGER* size) -> BOOL {
        size->QuadPart = 0x1'0000'0000;
        return TRUE;
      });
  const Error huge = failureToRead(scratch("huge"));
  EXPECT_EQ(huge, Error("Upgrade", 65535, Severity::Retry));
  EXPECT_THAT(huge.getDescription(), StartsWith("Error reading file: "));
}

TEST_F(Files, ATextFileGivesItsFirst129Characters) {
  EXPECT_EQ(readTextFile(kScratch, "SN1"), "[INVALID]");
  EXPECT_TRUE(writeTextFile(kScratch, "SN1", std::string(200, 'x')));
  EXPECT_EQ(readTextFile(kScratch, "SN1"), std::string(129, 'x'));
  EXPECT_TRUE(writeTextFile(kScratch, "SN1", std::string_view("abc\0d", 5)));
  EXPECT_EQ(readTextFile(kScratch, "SN1"), "abc");
  EXPECT_EQ(fs::file_size(scratch("SN1.txt")), 5U);

  EXPECT_TRUE(deleteFile(kScratch, "SN1", "txt"));
  EXPECT_FALSE(moveFile(kScratch, "SN1.txt", kScratch));
  EXPECT_EQ(countFiles(kScratch), 0);
}

}  // namespace
}  // namespace tavrin
