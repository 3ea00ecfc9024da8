#include <fmt/core.h>

#include <random>

#include "support/event_capture.h"
#include "system/printer_fixture.h"
#include "system/type_library.h"

namespace tavrin::test {
namespace {

using simulator::Command;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr const wchar_t* kName = LR"(ram\a.bin)";  // nine characters
constexpr const char* kPath = R"(ram\a.bin)";

Bytes noise(std::size_t size, unsigned seed = 1) {
  Bytes bytes(size);
  std::minstd_rand random(seed);
  for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random() >> 8);
  return bytes;
}

// With all of its characters, even a NUL.
_bstr_t bstr(std::wstring_view text) {
  return {SysAllocStringLen(text.data(), static_cast<UINT>(text.size())), /*fCopy=*/false};
}

class FileSystemTest : public testing::Test, public Rig {
 protected:
  HRESULT write(const VARIANT& data, FileModeEnum mode = Create, std::wstring_view name = kName) {
    return files->WriteFile(data, bstr(name), mode, &alarm);
  }
  HRESULT read(VARIANT* data, std::wstring_view name = kName) {
    return files->ReadFile(bstr(name), data, &alarm);
  }
  HRESULT list(std::wstring_view directory) {
    return files->GetDirectoryList(bstr(directory), &directories, &names, &alarm);
  }

  Bytes readBack(std::wstring_view name = kName) {
    _variant_t data;
    EXPECT_TRUE(ok(read(&data, name)));
    return bytesOf(data);
  }

  void store(const std::string& path, const Bytes& data) {
    printer.change([&](State& state) { state.files.contents[path] = data; });
  }
  Bytes stored() const {
    return printer.inspect([](const State& state) { return state.files.contents.at(kPath); });
  }
  void setChunkSize(std::size_t size) {
    printer.change([&](State& state) { state.files.chunkSize = size; });
  }

  // Takes the record. Each as "sub-command byte6 byte7 offset payload-length".
  Texts requests() {
    Texts found;
    for (const Command& command : printer.commands(Code::FileSystem)) {
      found.push_back(fmt::format("{} {} {} {} {}", command.subCommand, command.parameter2,
                                  command.parameter3, command.word, command.payload.size()));
    }
    printer.clearRecord();
    return found;
  }

  _variant_t directories;
  _variant_t names;
};

TEST(FileSystemInterface, HasItsMembersInOrder) {
  expectMembers(IID_IFileSystem, {{"GetVolumesList", 1},
                                  {"GetDirectoryList", 2},
                                  {"ReadFile", 3},
                                  {"WriteFile", 4},
                                  {"RemoveFile", 5}});
}

TEST_F(FileSystemTest, FilesRoundTripByCreateAndByAppend) {
  setChunkSize(262'144);
  // One byte, one write request, one reply, and many of both.
  for (const std::size_t size : {1, 32'758, 262'144, 5 << 20}) {
    SCOPED_TRACE(size);
    Bytes whole = noise(size);
    ASSERT_TRUE(ok(write(byteArray(whole))));
    EXPECT_TRUE(stored() == whole);
    EXPECT_TRUE(readBack() == whole);

    const Bytes more = noise(size, 2);
    whole.insert(whole.end(), more.begin(), more.end());
    ASSERT_TRUE(ok(write(byteArray(more), Append)));
    EXPECT_TRUE(stored() == whole);
    EXPECT_TRUE(readBack() == whole);
    EXPECT_EQ(alarm, 0);
  }
}

TEST_F(FileSystemTest, WritesInPiecesThatEachNameTheFile) {
  ASSERT_TRUE(ok(write(byteArray(noise(32'758)))));
  EXPECT_TRUE(printer.waitUntilDisconnected());
  EXPECT_THAT(requests(), ElementsAre("2 10 0 0 32768"));

  ASSERT_TRUE(ok(write(byteArray(noise(32'759)))));
  const std::vector<Command> pieces = printer.commands(Code::FileSystem);
  EXPECT_EQ(pieces.at(0).connection, pieces.at(1).connection);
  EXPECT_THAT(requests(), ElementsAre("2 10 0 0 32768", "2 10 1 0 11"));
}

TEST_F(FileSystemTest, ReadsChunkAfterChunkOverOneConnection) {
  setChunkSize(100);
  store(kPath, noise(250));
  EXPECT_EQ(readBack(), noise(250));
  EXPECT_TRUE(printer.waitUntilDisconnected());
  EXPECT_EQ(printer.connections().size(), 1U);
  EXPECT_THAT(requests(), ElementsAre("1 0 0 0 9", "1 0 0 100 9", "1 0 0 200 9"));
}

TEST_F(FileSystemTest, ListsVolumesAndALongDirectoryWhole) {
  Texts expected;
  for (int i = 0; i < 8000; ++i) {
    expected.push_back(fmt::format("badge {:04} & copy.bmp", i));
    store("flash\\" + expected.back(), {});
  }
  ASSERT_TRUE(ok(list(L"flash\\")));
  EXPECT_THAT(textsOf(directories), ElementsAre("fonts", "logs"));
  EXPECT_TRUE(textsOf(names) == expected);
  EXPECT_GT(requests().size(), 4U);

  setChunkSize(7);
  _variant_t volumes;
  ASSERT_TRUE(ok(files->GetVolumesList(&volumes, &alarm)));
  EXPECT_EQ(volumes.vt, VT_ARRAY | VT_BSTR);
  EXPECT_THAT(textsOf(volumes), ElementsAre("flash\\", "ram\\"));
}

TEST_F(FileSystemTest, EmptyResultsLeaveTheCallersVariants) {
  directories = names = 7L;
  ASSERT_TRUE(ok(list(L"ram")));
  EXPECT_EQ(directories.vt, VT_I4);
  EXPECT_EQ(names.vt, VT_I4);

  store(kPath, {});
  _variant_t data;
  ASSERT_TRUE(ok(read(&data)));
  EXPECT_EQ(data.vt, VT_EMPTY);
}

TEST_F(FileSystemTest, RemovesAFile) {
  store(kPath, {1});
  ASSERT_TRUE(ok(files->RemoveFile(bstr(kName), &alarm)));
  EXPECT_THAT(requests(), ElementsAre("3 10 0 0 10"));
  EXPECT_THAT(outcome(files->RemoveFile(bstr(kName), &alarm)),
              testing::StartsWith("0x80040BD0 RemoveFile Failed (3024) - "));
}

TEST_F(FileSystemTest, AReadThatBreaksOffFailsAndBringsNothing) {
  setChunkSize(100);
  store(kPath, noise(1000));
  const struct {
    simulator::Fault fault;
    HRESULT id;
  } cases[] = {
      {{.kind = FaultKind::Cut}, 65004},
      {{.kind = FaultKind::ShortData}, 65007},
      {{.kind = FaultKind::PrinterError, .code = 3008}, 3008},
      {{.kind = FaultKind::PrinterError, .times = simulator::kAlways, .code = 3009}, 65007},
      {{.kind = FaultKind::Oversized, .size = 262'145}, 65012},
  };
  for (auto [fault, id] : cases) {
    SCOPED_TRACE(static_cast<int>(fault.kind));
    fault.command = Code::FileSystem;
    fault.skip = 2;
    printer.inject(fault);
    _variant_t data;
    alarm = -1;
    EXPECT_EQ(read(&data), refusal(id));
    EXPECT_EQ(data.vt, VT_EMPTY);
    EXPECT_EQ(alarm, -1);
    EXPECT_TRUE(printer.waitUntilDisconnected());
    EXPECT_EQ(requests().size(), 3U);

    printer.clearFaults();
    EXPECT_EQ(readBack(), noise(1000));
    printer.clearRecord();
  }
}

TEST_F(FileSystemTest, AReadThatWouldPassTheBoundFailsAndBringsNothing) {
  // Each reply is as long as the library takes, so 1,024 of them make 256 MiB exactly. The printer
  // says that more follows for twice as long, so that a library without a bound fails in seconds
  // and doesn't fill the machine's memory.
  printer.inject({.kind = FaultKind::PrinterError,
                  .command = Code::FileSystem,
                  .times = 2'048,
                  .code = 3009,
                  .data = std::string(262'144, 'x')});
  printer.change([](State& state) { state.record.enabled = false; });  // it would keep every byte
  _variant_t data;
  alarm = -1;
  EXPECT_EQ(outcome(read(&data)), failure("ReadFile", 65012, "SDK: Buffer overflow.\r\n"));
  EXPECT_EQ(data.vt, VT_EMPTY);
  EXPECT_EQ(alarm, -1);
  EXPECT_TRUE(printer.waitUntilDisconnected());
  // The one that reached the bound was still taken, and the next, which would pass it, the last.
  EXPECT_EQ(printer.inspect([](const State& state) { return state.record.exchanges; }), 1'025);

  printer.clearFaults();
  printer.change([](State& state) { state.record.enabled = true; });
  store(kPath, noise(1000));
  EXPECT_EQ(readBack(), noise(1000));
}

TEST_F(FileSystemTest, AWriteThatBreaksOffFailsAndSendsNoMore) {
  for (const auto& [kind, id] :
       {std::pair{FaultKind::Cut, 65004}, {FaultKind::PrinterError, 3008}}) {
    printer.inject({.kind = kind, .command = Code::FileSystem, .skip = 2});
    EXPECT_EQ(write(byteArray(noise(200'000))), refusal(id));
    EXPECT_EQ(requests().size(), 3U);
    EXPECT_TRUE(stored() == noise(65'516));
  }
  printer.inject({.kind = FaultKind::Oversized, .command = Code::FileSystem, .size = 4097});
  EXPECT_EQ(write(byteArray(noise(1))), refusal(65012));
}

TEST_F(FileSystemTest, AListingThatCannotBeReadOrHandedOutFails) {
  store(R"(flash\a.bin)", {1});
  printer.inject({.kind = FaultKind::MalformedXml, .command = Code::FileSystem});
  EXPECT_EQ(list(L"flash"), refusal(65010));
  printer.inject({.kind = FaultKind::Canned, .command = Code::FileSystem, .data = "<other/>"});
  EXPECT_EQ(files->GetVolumesList(&names, &alarm), refusal(65009));

  _variant_t locked = byteArray(noise(1));
  SafeArrayLock(locked.parray);
  printer.change([](State& state) { state.status.alarm = 4001; });
  EXPECT_EQ(files->GetDirectoryList(bstr(L"flash"), &locked, &names, &alarm), DISP_E_ARRAYISLOCKED);
  SafeArrayUnlock(locked.parray);
  EXPECT_EQ(names.vt, VT_EMPTY);
  EXPECT_EQ(alarm, 4001);  // the printer did answer
}

TEST_F(FileSystemTest, HandsNoArrayToAnArrayVariableThatCannotTakeIt) {
  store(kPath, noise(3));
  printer.change([](State& state) { state.status.alarm = 4001; });
  _variant_t bytes = byteArray(Bytes{7});
  SAFEARRAY* const before = bytes.parray;
  _variant_t texts;
  V_VT(&texts) = VT_ARRAY | VT_BSTR;
  V_ARRAY(&texts) = SafeArrayCreateVector(VT_BSTR, 0, 1);
  VARIANT toBytes = referenceTo(bytes);
  VARIANT toTexts = referenceTo(texts);

  alarm = -1;
  EXPECT_EQ(files->GetVolumesList(&toBytes, &alarm), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(alarm, 4001);  // as for any list that can't be handed out
  EXPECT_EQ(files->GetDirectoryList(bstr(L"flash"), &toBytes, &names, &alarm), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(names.vt, VT_EMPTY);
  EXPECT_EQ(read(&toTexts), DISP_E_TYPEMISMATCH);
  SafeArrayLock(bytes.parray);
  EXPECT_EQ(read(&toBytes), DISP_E_ARRAYISLOCKED);
  SafeArrayUnlock(bytes.parray);
  EXPECT_EQ(toBytes.vt, VT_BYREF | VT_ARRAY | VT_UI1);
  EXPECT_EQ(bytes.parray, before);
  EXPECT_EQ(bytesOf(bytes), Bytes{7});
  EXPECT_EQ(toTexts.vt, VT_BYREF | VT_ARRAY | VT_BSTR);
  EXPECT_EQ(textsOf(texts), Texts{""});

  // One of its own kind takes the file's bytes in place of its own.
  ASSERT_TRUE(ok(read(&toBytes)));
  EXPECT_EQ(bytesOf(bytes), noise(3));
}

TEST_F(FileSystemTest, WritesNothingButBytes) {
  const std::string empty = invalidArgument("WriteFile", "Argument 'fileData' is Empty.");
  EXPECT_EQ(outcome(write(_variant_t())), empty);
  EXPECT_EQ(outcome(write(byteArray({}))), empty);

  const auto bytesWithBounds = [](std::vector<SAFEARRAYBOUND> bounds) {
    _variant_t array;
    array.parray = SafeArrayCreate(VT_UI1, static_cast<UINT>(bounds.size()), bounds.data());
    array.vt = VT_ARRAY | VT_UI1;
    return array;
  };
  for (const _variant_t& data : {variantArray({1L, 2L}), _variant_t(L"text"), _variant_t(5L),
                                 bytesWithBounds({{4, 1}}), bytesWithBounds({{2, 0}, {2, 0}})}) {
    EXPECT_EQ(outcome(write(data)),
              invalidArgument("WriteFile", "Argument 'fileData' is invalid."));
  }
  EXPECT_THAT(printer.commands(), IsEmpty());
}

TEST_F(FileSystemTest, RefusesANameThatWouldReachThePrinterAsAnother) {
  using namespace std::string_literals;
  const std::pair<std::wstring, std::string> cases[] = {
      {L"", "is Empty or NULL."},
      {L"ram\u015Ca.bin", "has an invalid character."},
      {L"ram\\\u0100", "has an invalid character."},
      {L"ram\\\uFF7F", "has an invalid character."},
      {L"ram\\a.bin\0.old"s, "has an invalid character."},
      {L"ram\\a.bin\0"s + std::wstring(244, L'n'), "has an invalid character."},
      {L"ram\\" + std::wstring(251, L'n'), "is too long."},
  };
  for (const auto& [name, why] : cases) {
    _variant_t data;
    const std::string text = "Argument 'fileName' " + why;
    EXPECT_EQ(outcome(read(&data, name)), invalidArgument("ReadFile", text));
    EXPECT_EQ(outcome(write(byteArray(noise(1)), Create, name)),
              invalidArgument("WriteFile", text));
    EXPECT_EQ(outcome(files->RemoveFile(bstr(name), &alarm)), invalidArgument("RemoveFile", text));
    EXPECT_EQ(outcome(list(name)),
              invalidArgument("GetDirectoryList", "Argument 'directory' " + why));
  }
  EXPECT_THAT(printer.commands(), IsEmpty());
}

TEST_F(FileSystemTest, ReadsANameThatIsNoBstrToItsNul) {
  // A wide string as a C++ caller may pass it, where what stands before it is no length.
  struct PlainName {
    std::uint32_t before;
    wchar_t text[10];
  };
  for (const std::uint32_t before : {0U, 2U, 0x00610072U, 0xFFFFFFFFU}) {
    SCOPED_TRACE(before);
    PlainName name{before, LR"(ram\a.bin)"};
    ASSERT_TRUE(ok(files->WriteFile(byteArray(noise(3)), name.text, Create, &alarm)));
    _variant_t data;
    ASSERT_TRUE(ok(files->ReadFile(name.text, &data, &alarm)));
    EXPECT_EQ(bytesOf(data), noise(3));
    ASSERT_TRUE(ok(files->RemoveFile(name.text, &alarm)));
    EXPECT_THAT(requests(), ElementsAre("2 10 0 0 13", "1 0 0 0 9", "3 10 0 0 10"));
  }
}

TEST_F(FileSystemTest, TakesTheLongestNameAndThoseThatListingsGive) {
  const std::wstring longest = L"flash\\" + std::wstring(248, L'n');
  ASSERT_TRUE(ok(write(byteArray(noise(3)), Create, longest)));
  EXPECT_EQ(readBack(longest), noise(3));

  ASSERT_TRUE(ok(write(byteArray(noise(4)), Create, L"ram\\\u0080\u00FF")));
  ASSERT_TRUE(ok(list(L"ram")));
  EXPECT_THAT(textsOf(names), ElementsAre(narrow(L"\u0080\u00FF")));
  EXPECT_EQ(readBack(L"ram\\\u0080\u00FF"), noise(4));
  EXPECT_EQ(readBack(L"ram\\\uFF80\xFFFF"), noise(4)) << "as listings once gave it";
}

TEST_F(FileSystemTest, ChecksItsArgumentsInOrder) {
  _variant_t number = 5L;
  const auto refused = [](const char* member, const std::string& text) {
    return invalidArgument(member, "Argument " + text);
  };
  EXPECT_EQ(outcome(files->GetVolumesList(nullptr, &alarm)),
            refused("GetVolumesList", "'volumes' is NULL."));
  EXPECT_EQ(outcome(files->GetDirectoryList(nullptr, nullptr, nullptr, &alarm)),
            refused("GetDirectoryList", "'directory' is Empty or NULL."));
  EXPECT_EQ(outcome(files->GetDirectoryList(bstr(L"ram"), nullptr, nullptr, &alarm)),
            refused("GetDirectoryList", "'directories' is NULL."));
  EXPECT_EQ(outcome(files->GetDirectoryList(bstr(L"ram"), &names, nullptr, &alarm)),
            refused("GetDirectoryList", "'files' is NULL."));
  EXPECT_EQ(outcome(files->ReadFile(nullptr, &number, &alarm)),
            refused("ReadFile", "'fileData' is invalid."));
  EXPECT_EQ(outcome(files->ReadFile(nullptr, nullptr, &alarm)),
            refused("ReadFile", "'fileName' is Empty or NULL."));
  EXPECT_EQ(outcome(read(nullptr)), refused("ReadFile", "'fileData' is NULL."));

  ASSERT_TRUE(ok(job->Close()));
  EXPECT_EQ(outcome(read(nullptr)), notOpen("ReadFile"));
}

TEST_F(FileSystemTest, AnotherHostsReservationStopsChangesOnly) {
  store(kPath, noise(2));
  reserveForAnotherHost();
  EXPECT_EQ(outcome(write(byteArray(noise(1)))), reservedElsewhere("WriteFile"));
  EXPECT_EQ(outcome(files->RemoveFile(bstr(kName), &alarm)), reservedElsewhere("RemoveFile"));
  EXPECT_EQ(readBack(), noise(2));
}

TEST_F(FileSystemTest, AnAlarmIsReturnedAndLogged) {
  ASSERT_TRUE(ok(job->put_EventLogLevel(AlarmEvents)));
  printer.change([](State& state) { state.status.alarm = 7008; });
  const EventCapture events(GetModuleHandleW(L"TavrinPrinter.dll"));
  ASSERT_TRUE(ok(list(L"ram")));
  EXPECT_EQ(alarm, 7008);

  const std::vector<EventRecord> records = events.records();
  ASSERT_EQ(records.size(), 1U);
  EXPECT_EQ(records[0].id, 0xC0001B60);
  EXPECT_EQ(records[0].type, EVENTLOG_WARNING_TYPE);
  EXPECT_THAT(records[0].inserts,
              ElementsAre("Device: Q8A123400567\r\nGetDirectoryList Alarm (7008) - "));
}

TEST_F(FileSystemTest, ServesAScript) {
  _variant_t data = byteArray(noise(5));
  _variant_t result;
  ASSERT_TRUE(ok(
      invoke(files.Get(), L"WriteFile", DISPATCH_METHOD, {variableOf(data), kName, 0L}, &result)));
  _variant_t copy;
  ASSERT_TRUE(
      ok(invoke(files.Get(), L"ReadFile", DISPATCH_METHOD, {kName, variableOf(copy)}, &result)));
  EXPECT_EQ(bytesOf(copy), noise(5));
}

}  // namespace
}  // namespace tavrin::test
