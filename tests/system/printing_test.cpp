#include "support/event_capture.h"
#include "system/printer_fixture.h"

namespace tavrin::test {
namespace {

using simulator::LaminatorType;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

constexpr char kPrint[] = "PrintGraphicsLayers";

constexpr char kPlainCard[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<tqw_job number="UUID">
	<card source="1" type="2" copies="1" read="none" thickness="30" destination="eject" delete="no_reprint_suppress">
		<side name="front" orientation="landscape" rotation="0" sharpness="normal">
			<print type="color">
				<graphic type="bmp" source="job" opacity="0">1</graphic>
			</print>
		</side>
	</card>
</tqw_job>
)";

constexpr char kBadge[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<tqw_job number="UUID">
	<card source="1" type="2" copies="2" read="none" thickness="30" destination="eject" delete="no_reprint_suppress">
		<side name="front" orientation="landscape" rotation="0" sharpness="normal">
			<print type="color">
				<graphic type="bmp" source="job" opacity="0">2</graphic>
				<graphic type="bmp" source="job" opacity="50" x="10" y="20">3</graphic>
			</print>
			<print type="overlay" fill="1"/>
		</side>
		<side name="back" orientation="landscape" rotation="0" sharpness="normal">
			<print type="monok" placement="49162">
				<graphic type="bmp" source="job" opacity="0">1</graphic>
			</print>
			<magdata format="iso" coercivity="high" verify="yes">
				<track number="1" data_encoding="ascii" density="210" bits="7" parity="odd" sentinel_format="ascii" sentinel_start="%" sentinel_end="?">A&amp;B</track>
				<track number="3" data_encoding="ascii" density="210" bits="5" parity="odd" sentinel_format="ascii" sentinel_start=";" sentinel_end="?">1&lt;2</track>
			</magdata>
		</side>
	</card>
</tqw_job>
)";

// Whatever went before, a card comes out as if it were the first.
void expectNextCardUnharmed(Rig& rig) {
  const simulator::Job job = rig.printCard();
  EXPECT_EQ(withoutJobNumber(job.document), kPlainCard);
  EXPECT_EQ(job.images.size(), 1U);
}

HRESULT encode(Rig& rig, const wchar_t* track1, const wchar_t* track2 = nullptr,
               const wchar_t* track3 = nullptr) {
  return rig.job->MagDataOnly(1, _bstr_t(track1), _bstr_t(track2), _bstr_t(track3), &rig.actionId,
                              &rig.alarm);
}

TEST(Printing, SendsTheExactDocumentAndEachImageByteForByte) {
  const Bytes back = bitmap(1, 1024, 648, 1);
  const Bytes photo = bitmap(24, 1024, 648, 2);
  const Bytes logo = bitmap(24, 33, 17, 3);
  Rig rig({.prepare = [](State& state) { state.status.alarm = 5009; }});
  IJob& job = *rig.job.Get();

  ASSERT_TRUE(ok(job.BuildGraphicsLayersEx(Back, MonoK, 0, 0, 0, -1, ReversePanel, TwoPanels, 10,
                                           VARIANT_FALSE, BMP, byteArray(back))));
  ASSERT_TRUE(ok(rig.addLayer(Front, Color, photo)));
  ASSERT_TRUE(ok(job.BuildGraphicsLayers(Front, Overlay, 0, 0, 0, 0, NA, _variant_t())));
  ASSERT_TRUE(ok(job.BuildGraphicsLayers(Front, Color, 10, 20, 50, -1, BMP, byteArray(logo))));
  ASSERT_TRUE(ok(job.PrintGraphicsLayersWithMagData(2, _bstr_t(L"a&b"), nullptr, _bstr_t(L"1<2"),
                                                    &rig.actionId, &rig.alarm)));

  const simulator::Job received = rig.lastJob();
  EXPECT_EQ(rig.actionId, 1);
  EXPECT_EQ(rig.alarm, 5009);
  EXPECT_EQ(withoutJobNumber(received.document), kBadge);
  ASSERT_EQ(received.images.size(), 3U);
  EXPECT_TRUE(received.images[0].data == back);
  EXPECT_TRUE(received.images[1].data == photo);
  EXPECT_TRUE(received.images[2].data == logo);
  EXPECT_TRUE(rig.printer.waitUntilDisconnected());
  expectNextCardUnharmed(rig);
}

TEST(Printing, WorksLateBound) {
  const simulator::NetworkPrinter printer;
  const auto job = create<IDispatch>(CLSID_Job);
  const Bytes image = bitmap(24);
  _variant_t array = byteArray(image);
  _variant_t variable;  // a script passes its variables by reference
  V_VT(&variable) = VT_BYREF | VT_VARIANT;
  V_VARIANTREF(&variable) = &array;
  LONG actionId = 0;
  _variant_t actionIdOut;
  V_VT(&actionIdOut) = VT_BYREF | VT_I4;
  V_I4REF(&actionIdOut) = &actionId;
  _variant_t alarm;

  EXPECT_EQ(outcome(invoke(job.Get(), L"PrintGraphicsLayers", DISPATCH_METHOD, {1L, actionIdOut})),
            notOpen(kPrint));
  ASSERT_TRUE(ok(invoke(job.Get(), L"open", DISPATCH_METHOD, {L"127.0.0.1"})));
  ASSERT_TRUE(ok(invoke(job.Get(), L"BuildGraphicsLayers", DISPATCH_METHOD,
                        {0L, 0L, 0L, 0L, 0L, -1L, 0L, variable})));
  ASSERT_TRUE(
      ok(invoke(job.Get(), L"PrintGraphicsLayers", DISPATCH_METHOD, {0L, actionIdOut}, &alarm)));

  EXPECT_EQ(actionId, 1);
  EXPECT_EQ(V_VT(&alarm), VT_I2);
  EXPECT_EQ(withoutJobNumber(printer.jobs().at(0).document), kPlainCard);
  EXPECT_EQ(printer.jobs().at(0).images.at(0).data, image);
}

TEST(Layers, AreRefusedWithTheReason) {
  constexpr char kBuild[] = "BuildGraphicsLayers";
  Rig rig({.prepare = [](State& state) {
    state.media.ribbon.description = "YMCKHO YMCKO";
    state.capabilities.laminator = LaminatorType::DualSided;
    state.media.topLaminate.type = state.media.bottomLaminate.type = 1;
  }});
  const std::string badData = invalidArgument(kBuild, "Argument 'graphicData' is invalid.");

  EXPECT_EQ(
      outcome(rig.job->BuildGraphicsLayers(Front, Color, 0, 0, 0, 0, BMP, variantArray({1L}))),
      badData);
  EXPECT_EQ(outcome(rig.addLayer(Front, Color, Bytes(28, 24))), badData);
  EXPECT_EQ(outcome(rig.addLayer(Front, Color, bitmap(8))),
            invalidArgument(
                kBuild, "Invalid image bit count, printType of Color must be 24 bits per pixel."));
  EXPECT_EQ(
      outcome(rig.addLayer(Front, MonoUV, bitmap(1))),
      failure(kBuild, 65025,
              "Selected printType 'MonoUV' is not valid with installed 'YMCKHO YMCKO' ribbon.\n"));
  EXPECT_EQ(outcome(rig.addLayer(Front, Helper, bitmap(1))),
            invalidArgument(
                kBuild, "Helper panel must only be used in conjunction with GraphicTypeEnum(NA)."));
  EXPECT_EQ(outcome(rig.addLayer(Front, Overlay, bitmap(1))),
            invalidArgument(kBuild, "Overlay panel is not compatible with lamination."));
  EXPECT_EQ(outcome(rig.print()), failure(kPrint, 65011, "SDK: Empty/Invalid Data Structure.\r\n"));

  for (int i = 0; i < 260; ++i) ASSERT_TRUE(ok(rig.addLayer(Front, MonoK, bitmap(1))));
  EXPECT_EQ(outcome(rig.addLayer(Front, MonoK, bitmap(1))),
            failure(kBuild, 65012, "Maximum number of graphics objects have been added."));
  ASSERT_TRUE(ok(rig.print()));
  EXPECT_EQ(rig.lastJob().images.size(), 260U);
}

TEST(Layers, SurviveCloseButNotClear) {
  Rig rig;
  ASSERT_TRUE(ok(rig.addLayer(Back, MonoK, bitmap(1))));
  ASSERT_TRUE(ok(rig.job->ClearGraphicsLayers()));
  ASSERT_TRUE(ok(rig.addLayer(Front, Color, bitmap(24))));
  ASSERT_TRUE(ok(rig.job->Close()));

  EXPECT_TRUE(ok(rig.job->ClearGraphicsLayers()));
  EXPECT_EQ(outcome(rig.addLayer(Front, Color, bitmap(24))), notOpen("BuildGraphicsLayers"));
  ASSERT_TRUE(ok(rig.open("127.0.0.1")));
  ASSERT_TRUE(ok(rig.print()));
  EXPECT_EQ(withoutJobNumber(rig.lastJob().document), kPlainCard);
}

TEST(Layers, CannotBeAddedByACallerThatReentersAPrint) {
  // Open saw no laminates, so the print reads the media again and has to wait for them.
  Rig rig;
  rig.printer.change(
      [](State& state) { state.capabilities.laminator = LaminatorType::SingleSided; });
  ASSERT_TRUE(ok(rig.addLayer(Front, Color, bitmap(24))));
  rig.printer.inject({.kind = FaultKind::Busy, .command = Code::GetStatus, .subCommand = 6});

  std::string nested;
  reenter([&] { nested = outcome(rig.addLayer(Front, MonoK, bitmap(1))); });
  ASSERT_TRUE(ok(rig.print()));
  EXPECT_EQ(nested, failure("BuildGraphicsLayers", 65017,
                            "SDK: Unable to obtain exclusive access to device.\r\n"));
  EXPECT_EQ(rig.lastJob().images.size(), 1U);
}

TEST(Printing, AFailedJobGivesItsErrorAndLeavesNothingForTheNext) {
  const auto refuse = [](Code code, std::uint16_t error, int skip = 0) {
    return [=](Rig& rig) {
      rig.printer.inject(
          {.kind = FaultKind::PrinterError, .command = code, .skip = skip, .code = error});
    };
  };
  const struct {
    std::function<void(Rig&)> provoke;
    std::int32_t id;
    std::string text;
    bool started;
  } cases[] = {
      {refuse(Code::GetCapabilities, 3001), 3001, "TQX: Printer offline.\r\n", false},
      // The header is read again after the job has been described to the builder.
      {refuse(Code::GetStatus, 3008, 1), 3008, "TQX: Command processing error.\r\n", false},
      {refuse(Code::StartAction, 13008), 13008, "Job: Job buffer full.\r\n", false},
      {refuse(Code::WriteData, 6001, 1), 6001, "Memory: Out of RAM.\r\n", true},
      {[](Rig& rig) { rig.printer.inject({.kind = FaultKind::Cut, .command = Code::EndAction}); },
       65004, "SDK: Device not responding.\r\n", true},
      {[](Rig& rig) { rig.reserveForAnotherHost(); }, 65018,
       "SDK: Device in session with another host.\r\n", false},
      {[](Rig& rig) { rig.printer.change([](State& s) { s.capabilities.dualSided = false; }); },
       65016, "SDK: Dual sided printing not supported.\r\n", false},
  };
  for (const auto& [provoke, id, text, started] : cases) {
    SCOPED_TRACE(id);
    Rig rig;
    const EventCapture events(GetModuleHandleW(L"TavrinPrinter.dll"));
    ASSERT_TRUE(ok(rig.addLayer(Back, MonoK, bitmap(1))));
    ASSERT_TRUE(ok(rig.addLayer(Front, MonoK, bitmap(1))));
    provoke(rig);
    rig.alarm = -1;

    EXPECT_EQ(outcome(rig.print()), failure(kPrint, id, text));
    EXPECT_EQ(rig.actionId != 0, started);
    EXPECT_EQ(rig.alarm, -1);
    EXPECT_THAT(events.records(), ElementsAre(testing::Field(&EventRecord::id, 0xC000'0000 + id)));
    EXPECT_TRUE(rig.printer.waitUntilDisconnected());
    EXPECT_THAT(rig.printer.jobs(), IsEmpty());

    rig.printer.change([](State& state) { state.reservation.holder = 0; });
    expectNextCardUnharmed(rig);
  }
}

TEST(Printing, ChecksTheDestinationAgainstTheLaminates) {
  const auto advice = [](const std::string& text) {
    return failure(kPrint, 65025,
                   "Installed laminate is not compatible with card destination.\n" + text +
                       " or correct the card destination.");
  };
  const struct {
    LaminatorType laminator;
    int top, bottom;
    DestinationTypeEnum destination;
    std::string expected;
  } cases[] = {
      {LaminatorType::None, 0, 0, LaminatorNone,
       invalidArgument(kPrint, "Invalid card destination, laminator is not installed.")},
      {LaminatorType::DualSided, 0, 1, LaminatorTop, advice("Install top laminate")},
      {LaminatorType::DualSided, 1, 1, LaminatorTop, advice("Remove bottom laminate")},
      {LaminatorType::DualSided, 1, 0, LaminatorBottom, advice("Install bottom laminate")},
      {LaminatorType::DualSided, 1, 1, LaminatorBottom, advice("Remove top laminate")},
      {LaminatorType::SingleSided, 1, 1, LaminatorBoth, advice("Install top and bottom laminate")},
      {LaminatorType::DualSided, 0, 1, Eject, advice("Remove laminate")},
      {LaminatorType::DualSided, 1, 1, LaminatorBoth, "S_OK"},
  };
  for (const auto& c : cases) {
    Rig rig({.prepare = [&](State& state) {
      state.capabilities.laminator = c.laminator;
      state.media.topLaminate.type = c.top;
      state.media.bottomLaminate.type = c.bottom;
    }});
    ASSERT_TRUE(ok(rig.control->put_Destination(c.destination)));
    ASSERT_TRUE(ok(rig.addLayer(Front, Color, bitmap(24))));
    EXPECT_EQ(outcome(rig.print()), c.expected);
  }
}

TEST(Printing, WithSpmAsksNeitherForTheReservationNorForTheDestination) {
  writeSettings("CommDelay: 0\r\nSPM: 1\r\n");
  Rig rig({.prepare = [](State& state) { state.identity.oemCountry = "XI"; }});
  rig.reserveForAnotherHost();
  ASSERT_TRUE(ok(rig.control->put_Destination(LaminatorTop)));

  EXPECT_THAT(rig.printCard().document, HasSubstr(R"(destination="lam_top" delete="yes")"));
  EXPECT_EQ(outcome(encode(rig, L"A")), reservedElsewhere("MagDataOnly"));
}

TEST(Encoding, RefusesTracksThatTheFormatCannotHold) {
  const std::wstring long77(77, L'A');
  const struct {
    MagEncodingTypeEnum type;
    const wchar_t* tracks[3];
    std::string refusal;
  } cases[] = {
      {ISO, {long77.c_str()}, "Track 1 data length (77) is invalid."},
      {AAMVA, {long77.c_str(), L"1=2", L"any?"}, ""},
      {ISO, {L"?", long77.c_str()}, "Track 2 data length (77) is invalid."},
      {ISO, {L"?"}, "Track 1 data is invalid."},
      {ISO, {L"A", L"1", L"A"}, "Track 3 data is invalid."},
      {AAMVA, {L"A", L"1;"}, "Track 2 data is invalid."},
      {ISO, {L"\u0141"}, "Track 1 data is invalid."},  // not the "A" that its low byte is
      {Custom, {L"A", L"\u0131"}, "Track 2 data is invalid."},
  };
  Rig rig;
  for (const auto& [type, tracks, refusal] : cases) {
    ASSERT_TRUE(ok(rig.control->put_MagEncodingType(type)));
    EXPECT_EQ(outcome(encode(rig, tracks[0], tracks[1], tracks[2])),
              refusal.empty() ? "S_OK" : invalidArgument("MagDataOnly", refusal));
  }
  EXPECT_EQ(rig.printer.jobs().size(), 1U);
}

TEST(Encoding, WritesTheStripeOnASideThatHasNoLayerAndSendsNoHeldLayer) {
  Rig rig({.family = Family::Series7,
           .prepare = [](State& state) { state.capabilities.magStripe = "front"; }});
  ASSERT_TRUE(ok(rig.addLayer(Front, Color, bitmap(24))));
  ASSERT_TRUE(ok(encode(rig, nullptr, L"42")));

  const simulator::Job job = rig.lastJob();
  EXPECT_THAT(job.document, HasSubstr("<side name=\"front\">\n\t\t\t<magdata "));
  EXPECT_THAT(job.document, HasSubstr(">42</track>"));
  EXPECT_THAT(job.document, Not(HasSubstr("<print")));
  EXPECT_THAT(job.images, IsEmpty());
  expectNextCardUnharmed(rig);
}

TEST(Encoding, NeedsAnEncoder) {
  Rig rig({.prepare = [](State& state) { state.capabilities.magEncoder = "none"; }});
  EXPECT_EQ(outcome(encode(rig, L"A")),
            failure("MagDataOnly", 1013, "TQW: No magnetic encoder installed.\r\n"));
}

TEST(SmartCards, AJobThatFailsKeepsTheCallersRecordForTheNextTry) {
  Rig rig({.prepare = [](State& state) { state.capabilities.contactEncoder = true; }});
  const auto run = [&] {
    return outcome(rig.job->SmartCardDataOnly(1, &rig.actionId, &rig.alarm));
  };
  EXPECT_EQ(run(), invalidArgument("SmartCardDataOnly", "No JobControl smartcard entries found."));

  ASSERT_TRUE(ok(rig.control->SmartCardConfiguration(Front, Contact, VARIANT_TRUE)));
  rig.printer.inject(
      {.kind = FaultKind::PrinterError, .command = Code::GetStatus, .subCommand = 0, .skip = 1});
  EXPECT_NE(run(), "S_OK");
  ASSERT_TRUE(ok(rig.addLayer(Front, Color, bitmap(24))));
  ASSERT_EQ(run(), "S_OK");

  EXPECT_THAT(rig.lastJob().document, HasSubstr("<side name=\"front\">\n\t\t\t<smart "));
  EXPECT_THAT(rig.lastJob().images, IsEmpty());
  expectNextCardUnharmed(rig);
}

TEST(TestPrints, GoOutWithTheirCountOrNotAtAll) {
  Rig rig;
  EXPECT_EQ(outcome(rig.job->TestPrint(3, 65536, VARIANT_TRUE, &rig.actionId, &rig.alarm)),
            invalidArgument("TestPrint",
                            "Invalid 'copies' value: 65536 - min value: 1, max value: 65535."));
  ASSERT_TRUE(ok(rig.job->TestPrint(3, 300, VARIANT_TRUE, &rig.actionId, &rig.alarm)));

  EXPECT_EQ(rig.printer.commands(Code::TestPrint).size(), 1U);
  EXPECT_EQ(rig.lastJob().copies, 300);
  EXPECT_EQ(rig.actionId, 1);
}

struct Status {
  HRESULT read(Rig& rig, LONG actionId) {
    return rig.job->GetJobStatusEx(actionId, &uuid, &ready, &state, &position, &error, &done,
                                   &requested, &stripe, &contact, &contactless, &rig.alarm);
  }

  OutText uuid, state, position, stripe, contact, contactless;
  VARIANT_BOOL ready = 7;
  LONG error = 7, done = 7, requested = 7;
};

TEST(JobStatus, FollowsAJobToItsEnd) {
  Rig rig;
  const std::string uuid = rig.printCard().uuid;

  Status status;
  ASSERT_TRUE(ok(status.read(rig, rig.actionId)));
  EXPECT_EQ(status.state.str(), "in_progress");
  EXPECT_EQ(status.done, 0);
  ASSERT_TRUE(ok(status.read(rig, rig.actionId)));
  EXPECT_EQ(status.state.str(), "done_ok");
  EXPECT_EQ(status.uuid.str(), uuid);
  EXPECT_EQ(status.ready, VARIANT_TRUE);
  EXPECT_EQ(status.done, 1);
  EXPECT_EQ(status.requested, 1);

  _variant_t list;
  ASSERT_TRUE(ok(rig.job->GetJobList(&list, &rig.alarm)));
  EXPECT_THAT(textsOf(list), ElementsAre(HasSubstr(uuid)));
}

TEST(JobStatus, FailsWithItsReason) {
  Rig rig;
  rig.printCard();
  Status status;
  EXPECT_EQ(outcome(status.read(rig, 0)),
            invalidArgument("GetJobStatusEx", "Invalid 'actionID' value: 0."));
  EXPECT_EQ(outcome(status.read(rig, 99)),
            failure("GetJobStatusEx", 13003, "Job: Action ID not found.\r\n"));
  EXPECT_EQ(status.done, 0);
  EXPECT_EQ(outcome(rig.job->GetJobList(nullptr, &rig.alarm)),
            invalidArgument("GetJobList", "Argument 'jobList' is NULL."));

  _variant_t locked = byteArray(Bytes{1});
  SafeArrayLock(V_ARRAY(&locked));
  EXPECT_EQ(rig.job->GetJobList(&locked, &rig.alarm), DISP_E_ARRAYISLOCKED);
  SafeArrayUnlock(V_ARRAY(&locked));
}

}  // namespace
}  // namespace tavrin::test
