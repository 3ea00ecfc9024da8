// The enumerations that a command carries in one byte.
#include <fmt/core.h>

#include <array>
#include <functional>

#include "system/printer_fixture.h"

namespace tavrin::test {
namespace {

using testing::IsEmpty;

constexpr char kPath[] = R"(ram\a.bin)";

// Cut to its low byte, 0x101 would ask for a warm reset, an immediate reservation, log 1 or an
// append: what the caller didn't ask for. The byte's last value still goes, for the printer to
// judge.
TEST(ByteArguments, AreRefusedBeyondTheirByte) {
  const struct {
    const char* member;
    const char* argument;
    std::function<HRESULT(Rig&, int)> call;
    std::int32_t refusalOf255;  // the printer's own, as 255 goes to it
  } members[] = {
      {"Reset", "resetType",
       [](Rig& rig, int value) {
         return rig.job->Reset(unlisted<ResetTypeEnum>(value), &rig.alarm);
       },
       3004},
      {"ReserveDevice", "reservationType",
       [](Rig& rig, int value) {
         LONG token = 0;
         return rig.job->ReserveDevice(unlisted<ReservationTypeEnum>(value), &token, &rig.alarm);
       },
       3004},
      {"ReadMagData", "tracksToRead",
       [](Rig& rig, int value) {
         std::array<OutText, 3> tracks;
         return rig.job->ReadMagData(unlisted<DataSourceEnum>(value), &tracks[0], &tracks[1],
                                     &tracks[2], &rig.actionId, &rig.alarm);
       },
       3006},
      {"GetLog", "logType",
       [](Rig& rig, int value) {
         OutText log;
         return rig.device->GetLog(unlisted<LogTypeEnum>(value), VARIANT_FALSE, &log, &rig.alarm);
       },
       3004},
      {"GetCapabilities", "reportType",
       [](Rig& rig, int value) {
         OutText document;
         return rig.device->GetCapabilities(unlisted<CapabilitiesReportTypeEnum>(value), &document,
                                            &rig.alarm);
       },
       3004},
      {"GetCalibrationTableData", "calibrationTable",
       [](Rig& rig, int value) {
         OutText table;
         return rig.device->GetCalibrationTableData(unlisted<CalibrationTableEnum>(value), &table,
                                                    &rig.alarm);
       },
       3004},
      {"WriteFile", "fileMode",
       [](Rig& rig, int value) {
         return rig.files->WriteFile(byteArray(Bytes{1, 2}), _bstr_t(kPath),
                                     unlisted<FileModeEnum>(value), &rig.alarm);
       },
       3007},
  };
  Rig rig({.prepare = [](State& state) { state.files.contents[kPath] = {7}; }});
  for (const auto& [member, argument, call, refusalOf255] : members) {
    for (const int value : {256, 0x101, -256}) {
      EXPECT_EQ(outcome(call(rig, value)),
                invalidArgument(member, fmt::format("Argument '{}' is invalid.", argument)))
          << value;
      EXPECT_THAT(rig.printer.commands(), IsEmpty()) << member << " " << value;
      rig.printer.clearRecord();
      rig.printer.change([](State& state) { state.reservation = {}; });  // had one been taken
    }
    EXPECT_EQ(call(rig, 255), refusal(refusalOf255)) << member;
    rig.printer.clearRecord();
  }
  EXPECT_EQ(rig.printer.inspect([](const State& state) { return state.files.contents.at(kPath); }),
            Bytes{7});
}

}  // namespace
}  // namespace tavrin::test
