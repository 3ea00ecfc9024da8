#include <fmt/core.h>

#include <array>

#include "support/import_patch.h"
#include "system/printer_fixture.h"
#include "system/type_library.h"

namespace tavrin::test {
namespace {

using simulator::Calibration;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Pair = std::pair<LONG, LONG>;

const simulator::Roll kTopLaminate{3, "LM-3001", "Clear 1.0 mil", 625, 600};
const simulator::Roll kBottomLaminate{4, "", "Holographic", 750, 20};

void fitLaminator(State& state) {
  state.capabilities.laminator = simulator::LaminatorType::DualSided;
  state.media.topLaminate = kTopLaminate;
  state.media.bottomLaminate = kBottomLaminate;
}

struct Offset {
  const char* parameter;
  const char* setting;  // below "lamination"
  LONG factory;
  LONG limit;  // either way
};

struct OffsetPair {
  std::string name;
  HRESULT (ILaminator::*get)(LONG*, LONG*, short*);
  HRESULT (ILaminator::*set)(LONG, LONG, short*);
  Offset first;
  Offset second;
};

const OffsetPair kOffsets[] = {
    {"LaminationSpeedOffsets",
     &ILaminator::GetLaminationSpeedOffsets,
     &ILaminator::SetLaminationSpeedOffsets,
     {"lamination", "laminate_common/speed_adjust", 3, 40},
     {"passthru", "laminate_common/passthru_speed_adj", 4, 50}},
    {"TopLaminateOffsets",
     &ILaminator::GetTopLaminateOffsets,
     &ILaminator::SetTopLaminateOffsets,
     {"xOffset", "top_laminate/laminate_control/top_x_adj_fine_offset", 5, 15},
     {"tempOffset", "top_laminate/laminate_control/top_temp_adjust", 6, 25}},
    {"BottomLaminateOffsets",
     &ILaminator::GetBottomLaminateOffsets,
     &ILaminator::SetBottomLaminateOffsets,
     {"xOffset", "bottom_laminate/laminate_control/bot_x_adj_fine_offset", 7, 16},
     {"tempOffset", "bottom_laminate/laminate_control/bot_temp_adjust", 8, 26}},
    {"LaminatorOffsets",
     &ILaminator::GetLaminatorOffsets,
     &ILaminator::SetLaminatorOffsets,
     {"patchLen", "laminate_common/patch_length_adj", 1, 20},
     {"coarseXOffset", "laminate_common/coarse_x_offset", 2, 30}},
};
const OffsetPair& kSpeeds = kOffsets[0];

struct LaminatorRig : Rig {
  using Rig::Rig;

  Pair get(const OffsetPair& offsets) {
    Pair values{-99, -99};
    EXPECT_TRUE(ok((*laminator.Get().*offsets.get)(&values.first, &values.second, &alarm)));
    return values;
  }
  HRESULT set(const OffsetPair& offsets, LONG first, LONG second) {
    return (*laminator.Get().*offsets.set)(first, second, &alarm);
  }

  // The state, and the numbers in the order of the parameters.
  std::string status() {
    OutText text;
    std::array<LONG, 7> n{};
    EXPECT_TRUE(ok(laminator->GetLaminatorStatus(&text, n.data(), &n[1], &n[2], &n[3], &n[4], &n[5],
                                                 &n[6], &alarm)));
    return fmt::format("{}: {} {} {} {} {} {} {}", text.str(), n[0], n[1], n[2], n[3], n[4], n[5],
                       n[6]);
  }
};

class LaminatorTest : public testing::Test, public LaminatorRig {
 protected:
  LaminatorTest() : LaminatorRig({.prepare = fitLaminator}) {}

  std::string laminate(VARIANT_BOOL top) {
    LONG type = -1, size = -1, remaining = -1;
    OutText part, description, oem;
    EXPECT_TRUE(ok(laminator->GetLaminateParams(top, &type, &part, &description, &oem, &size,
                                                &remaining, &alarm)));
    return fmt::format("{}|{}|{}|{}|{}|{}", type, part.str(), description.str(), oem.str(), size,
                       remaining);
  }

  LONG inPrinter(const Offset& offset) const {
    return std::stol(printer.inspect([&](const State& state) {
      return state.configuration.value(std::string("lamination/") + offset.setting);
    }));
  }

  // Takes the record: the laminator element of each device-control document.
  Texts orders() {
    constexpr std::string_view kEnd = "</laminator>";
    Texts found;
    for (const simulator::Command& command : printer.commands(Code::DeviceControl)) {
      const std::string text = command.text();
      const std::size_t start = text.find("<laminator");
      found.push_back(text.substr(start, text.find(kEnd) + kEnd.size() - start));
    }
    printer.clearRecord();
    return found;
  }
};

TEST(LaminatorInterface, HasItsMembersInOrder) {
  expectMembers(IID_ILaminator, {{"GetLaminatorInfo", 1},
                                 {"GetLaminatorCardCount", 2},
                                 {"GetLaminateParams", 3},
                                 {"GetLaminatorSensorStates", 4},
                                 {"GetLaminatorSensorValues", 5},
                                 {"SetLaminationSpeedOffsets", 6},
                                 {"GetLaminationSpeedOffsets", 7},
                                 {"GetTopLaminateOffsets", 8},
                                 {"SetTopLaminateOffsets", 9},
                                 {"GetBottomLaminateOffsets", 10},
                                 {"SetBottomLaminateOffsets", 11},
                                 {"SetLaminatorOffsets", 12},
                                 {"GetLaminatorOffsets", 13},
                                 {"GetLaminatorStatus", 14},
                                 {"RestoreDefaultConfiguration", 15},
                                 {"CalibrateLaminate", 16},
                                 {"SaveParameters", 17},
                                 {"GetLaminatorOdometerValues", 18},
                                 {"LoadParameters", 19}});
}

TEST_F(LaminatorTest, TellsWhoItIs) {
  OutText serial, firmware, media;
  ASSERT_TRUE(ok(laminator->GetLaminatorInfo(&serial, &firmware, &media, &alarm)));
  EXPECT_EQ(serial.str(), "Q8B124000321");
  EXPECT_EQ(firmware.str(), "V3.01.02");
  EXPECT_EQ(media.str(), "V2.00.05");

  printer.inject(
      {.kind = FaultKind::Canned,
       .command = Code::GetPrinterId,
       .data = "<printer_id><laminator_fw_version>V4</laminator_fw_version></printer_id>"});
  BSTR unreported = nullptr;
  ASSERT_TRUE(ok(laminator->GetLaminatorInfo(&unreported, &firmware, &unreported, &alarm)));
  EXPECT_EQ(firmware.str(), "V4");
  EXPECT_EQ(unreported, nullptr);
}

TEST_F(LaminatorTest, DescribesItsLaminatesFromTheCache) {
  EXPECT_EQ(laminate(1), "3|LM-3001|Clear 1.0 mil|US|625|600");
  printer.clearRecord();
  EXPECT_EQ(laminate(VARIANT_FALSE), "4|NA|Holographic|US|750|20");
  EXPECT_THAT(printer.commands(), IsEmpty());
}

TEST_F(LaminatorTest, ReadsCountersSensorsAndStatusDespiteAnAlarm) {
  printer.change([](State& state) {
    state.status.alarm = 17039;
    state.laminator.doorOpen = true;
  });
  Pair cards;
  ASSERT_TRUE(ok(laminator->GetLaminatorCardCount(&cards.first, &cards.second, &alarm)));
  EXPECT_EQ(cards, Pair(1200, 1350));
  EXPECT_EQ(alarm, 17039);

  _variant_t lines;
  ASSERT_TRUE(ok(laminator->GetLaminatorSensorStates(&lines, &alarm)));
  EXPECT_THAT(textsOf(lines), ElementsAre("EntryBlocked: no", "StagingBlocked: no",
                                          "ExitBlocked: no", "DoorOpen: yes"));
  ASSERT_TRUE(ok(laminator->GetLaminatorSensorValues(&lines, &alarm)));
  EXPECT_THAT(textsOf(lines),
              ElementsAre("VoltageAC: 230", "TopMediaRaw: 512", "BottomMediaRaw: 498",
                          "TopTemperature: 150.5", "BottomTemperature: 148.5"));
  ASSERT_TRUE(ok(laminator->GetLaminatorOdometerValues(&lines, &alarm)));
  EXPECT_THAT(textsOf(lines),
              ElementsAre("TotalUpTime: 9000", "TopBulbOnTime: 410", "BottomBulbOnTime: 380"));

  printer.inject({.kind = FaultKind::Canned,
                  .subCommand = simulator::kGeneralStatus,
                  .data = "<get_general_status><laminator_state>warming</laminator_state>"
                          "<error>17010</error><action_id_next>6</action_id_next>"
                          "<num_jobs_receiving_or_pending>1</num_jobs_receiving_or_pending>"
                          "<num_jobs_inprogress>2</num_jobs_inprogress>"
                          "<num_jobs_done_ok>3</num_jobs_done_ok>"
                          "<num_jobs_done_error>4</num_jobs_done_error>"
                          "<num_jobs_total>10</num_jobs_total></get_general_status>"});
  EXPECT_EQ(status(), "warming: 17010 1 2 3 4 10 6");
}

TEST_F(LaminatorTest, ReadingsThatAreMissingLeaveTheCallersVariant) {
  const std::pair<const char*, HRESULT> cases[] = {
      {"<get_laminator_up_times><other>1</other></get_laminator_up_times>", S_OK},
      {"", refusal(65007)},
      {"<other/>", refusal(65009)},
      {"<cut", refusal(65010)},
  };
  for (const auto& [reply, result] : cases) {
    printer.inject(
        {.kind = FaultKind::Canned, .subCommand = simulator::kLaminatorUpTimes, .data = reply});
    _variant_t lines = 7L;
    EXPECT_EQ(laminator->GetLaminatorOdometerValues(&lines, &alarm), result) << reply;
    EXPECT_EQ(lines.vt, VT_I4);
  }
}

TEST_F(LaminatorTest, OffsetsRoundTripUpToThePrintersLimits) {
  for (const OffsetPair& offsets : kOffsets) {
    SCOPED_TRACE(offsets.name);
    const auto& [name, getter, setter, first, second] = offsets;
    EXPECT_EQ(get(offsets), Pair(first.factory, second.factory));
    for (const LONG sign : {1, -1}) {
      const Pair values{sign * first.limit, -sign * second.limit};
      ASSERT_TRUE(ok(set(offsets, values.first, values.second)));
      EXPECT_EQ(Pair(inPrinter(first), inPrinter(second)), values);
      EXPECT_EQ(get(offsets), values);
    }
  }
  const std::string last = printer.commands(Code::SetConfiguration).back().text();
  EXPECT_THAT(last, testing::Not(HasSubstr("_adjust")));
}

TEST_F(LaminatorTest, OffsetsBeyondTheLimitsAreNotSent) {
  for (const OffsetPair& offsets : kOffsets) {
    const auto refused = [&](const Offset& offset) {
      return invalidArgument(
          ("Set" + offsets.name).c_str(),
          fmt::format("Invalid value for '{0}' - min value: -{1}, max value: {1}.",
                      offset.parameter, offset.limit));
    };
    EXPECT_EQ(outcome(set(offsets, offsets.first.limit + 1, 999)), refused(offsets.first));
    EXPECT_EQ(outcome(set(offsets, 0, -offsets.second.limit - 1)), refused(offsets.second));
  }
  EXPECT_THAT(printer.commands(Code::SetConfiguration), IsEmpty());
}

TEST_F(LaminatorTest, AnOffsetGetterAsksForTheAlarmButDoesNotDependOnIt) {
  get(kSpeeds);
  printer.change([](State& state) { state.status.alarm = 17028; });
  get(kSpeeds);
  EXPECT_EQ(alarm, 17028);

  printer.inject({.kind = FaultKind::Cut, .times = simulator::kAlways});
  EXPECT_EQ(get(kSpeeds), Pair(3, 4));
}

TEST_F(LaminatorTest, OffsetsFollowARestoreAndALoad) {
  ASSERT_TRUE(ok(set(kSpeeds, 10, 11)));
  ASSERT_TRUE(ok(laminator->SaveParameters(&alarm)));
  ASSERT_TRUE(ok(set(kSpeeds, 20, 21)));

  ASSERT_TRUE(ok(laminator->RestoreDefaultConfiguration(&alarm)));
  EXPECT_EQ(get(kSpeeds), Pair(3, 4));
  ASSERT_TRUE(ok(laminator->LoadParameters(&alarm)));
  EXPECT_EQ(get(kSpeeds), Pair(10, 11));

  printer.inject({.kind = FaultKind::ShortHeader, .command = Code::DeviceControl});
  EXPECT_TRUE(FAILED(laminator->RestoreDefaultConfiguration(&alarm)));
  EXPECT_EQ(get(kSpeeds), Pair(3, 4));
}

TEST_F(LaminatorTest, AnotherHostsReservationStopsEveryChangeButALoad) {
  reserveForAnotherHost();
  EXPECT_EQ(outcome(set(kSpeeds, 999, 0)), reservedElsewhere("SetLaminationSpeedOffsets"));
  EXPECT_EQ(outcome(laminator->RestoreDefaultConfiguration(&alarm)),
            reservedElsewhere("RestoreDefaultConfiguration"));
  EXPECT_EQ(outcome(laminator->SaveParameters(&alarm)), reservedElsewhere("SaveParameters"));
  EXPECT_EQ(outcome(laminator->CalibrateLaminate(&alarm)), reservedElsewhere("CalibrateLaminate"));
  EXPECT_TRUE(ok(laminator->LoadParameters(&alarm)));
  EXPECT_THAT(orders(), ElementsAre("<laminator>read</laminator>"));
}

TEST_F(LaminatorTest, CalibratesWhatIsLoadedAndThenSaves) {
  const auto load = [&](const simulator::Roll& top, const simulator::Roll& bottom) {
    printer.change([&](State& state) {
      state.media.topLaminate = top;
      state.media.bottomLaminate = bottom;
    });
  };
  const std::tuple<simulator::Roll, simulator::Roll, const char*> cases[] = {
      {kTopLaminate, kBottomLaminate, R"(<laminator spool="both">scal</laminator>)"},
      {kTopLaminate, {}, R"(<laminator spool="top">scal</laminator>)"},
      {{}, kBottomLaminate, R"(<laminator spool="bottom">scal</laminator>)"},
  };
  for (const auto& [top, bottom, order] : cases) {
    load(top, bottom);
    EXPECT_TRUE(ok(laminator->CalibrateLaminate(&alarm)));
    EXPECT_THAT(orders(), ElementsAre(order, "<laminator>save</laminator>"));
  }

  load({}, {});
  EXPECT_EQ(outcome(laminator->CalibrateLaminate(&alarm)),
            invalidArgument("CalibrateLaminate", "No laminate installed."));
  EXPECT_THAT(orders(), IsEmpty());
}

int statusReads(const simulator::Printer& printer) {
  return static_cast<int>(std::ranges::count(printer.commands(Code::GetStatus),
                                             simulator::kGeneralStatus,
                                             &simulator::Command::subCommand));
}

// A clock on which each read of the general status takes a second, and which wraps at the fifth.
const simulator::Printer* gClockedPrinter = nullptr;
DWORD WINAPI hurriedTickCount() { return (statusReads(*gClockedPrinter) - 5) * 1000; }

TEST_F(LaminatorTest, AStalledCalibrationTimesOutAndIsNeitherStoppedNorSaved) {
  gClockedPrinter = &printer;
  const ImportPatch clock(GetModuleHandleW(L"TavrinPrinter.dll"), "GetTickCount", hurriedTickCount);
  const std::tuple<Calibration, const char*, int> cases[] = {
      {Calibration::Requested, "Timeout waiting for start of laminate calibration.", 10},
      {Calibration::Measuring, "Timeout waiting for completion of laminate calibration.", 2 + 10},
  };
  for (const auto& [step, text, reads] : cases) {
    printer.change([&](State& state) {
      state.laminator.calibration = Calibration::Off;
      state.laminator.stallsAt = step;
    });
    EXPECT_EQ(outcome(laminator->CalibrateLaminate(&alarm)),
              failure("CalibrateLaminate", 65535, text));
    EXPECT_EQ(statusReads(printer), reads);
    EXPECT_THAT(orders(), ElementsAre(HasSubstr("scal")));
  }
}

TEST_F(LaminatorTest, ReleasingTheJobDuringACalibrationEndsIt) {
  reenter([&] { job.Reset(); });
  EXPECT_EQ(outcome(laminator->CalibrateLaminate(&alarm)), notOpen("CalibrateLaminate"));
  EXPECT_THAT(orders(), ElementsAre(HasSubstr("scal")));
}

TEST_F(LaminatorTest, RefusesNullResults) {
  const char* const one = "Return parameter cannot be NULL.";
  const char* const several = "Return parameters cannot be NULL.";
  LONG n = 0;
  OutText t;
  EXPECT_EQ(outcome(laminator->GetLaminatorInfo(&t, &t, nullptr, &alarm)),
            invalidArgument("GetLaminatorInfo", several));
  EXPECT_EQ(outcome(laminator->GetLaminateParams(0, &n, &t, &t, &t, &n, nullptr, &alarm)),
            invalidArgument("GetLaminateParams", several));
  EXPECT_EQ(outcome(laminator->GetLaminatorStatus(&t, &n, &n, &n, &n, &n, &n, nullptr, &alarm)),
            invalidArgument("GetLaminatorStatus", several));
  EXPECT_EQ(outcome(laminator->GetLaminatorCardCount(&n, nullptr, &alarm)),
            invalidArgument("GetLaminatorCardCount", one));
  EXPECT_EQ(outcome(laminator->GetLaminatorOffsets(&n, nullptr, &alarm)),
            invalidArgument("GetLaminatorOffsets", "Return parameter/s cannot be NULL."));
}

TEST(NoLaminator, OnlyTheStatusAnswers) {
  LaminatorRig rig;
  ILaminator& unit = *rig.laminator.Get();
  short* const alarm = &rig.alarm;
  LONG n = 7;
  OutText t;
  _variant_t v;
  const auto expectMissing = [](const std::string& member, HRESULT result) {
    EXPECT_EQ(outcome(result), failure(member.c_str(), 17001, "Laminator: Missing laminator.\r\n"));
  };
  expectMissing("GetLaminatorInfo", unit.GetLaminatorInfo(nullptr, &t, &t, alarm));
  expectMissing("GetLaminatorCardCount", unit.GetLaminatorCardCount(&n, &n, alarm));
  expectMissing("GetLaminateParams", unit.GetLaminateParams(0, &n, &t, &t, &t, &n, &n, alarm));
  expectMissing("GetLaminatorSensorStates", unit.GetLaminatorSensorStates(&v, alarm));
  expectMissing("GetLaminatorSensorValues", unit.GetLaminatorSensorValues(&v, alarm));
  expectMissing("GetLaminatorOdometerValues", unit.GetLaminatorOdometerValues(&v, alarm));
  expectMissing("RestoreDefaultConfiguration", unit.RestoreDefaultConfiguration(alarm));
  expectMissing("CalibrateLaminate", unit.CalibrateLaminate(alarm));
  expectMissing("SaveParameters", unit.SaveParameters(alarm));
  expectMissing("LoadParameters", unit.LoadParameters(alarm));
  for (const OffsetPair& offsets : kOffsets) {
    expectMissing("Get" + offsets.name, (unit.*offsets.get)(&n, &n, alarm));
    expectMissing("Set" + offsets.name, rig.set(offsets, 0, 0));
  }
  EXPECT_EQ(n, 7);
  EXPECT_EQ(rig.printer.commands().size(), rig.printer.commands(Code::GetCapabilities).size());

  // The lists alone look at their argument first.
  EXPECT_EQ(outcome(unit.GetLaminatorSensorStates(nullptr, alarm)),
            invalidArgument("GetLaminatorSensorStates", "Return parameter cannot be NULL."));
  EXPECT_EQ(rig.status(), ": 0 0 0 0 0 0 1");
}

}  // namespace
}  // namespace tavrin::test
