#include "system/printer_fixture.h"

namespace tavrin::test {
namespace {

using simulator::LaminatorType;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

constexpr char kPrint[] = "PrintGraphicsLayers";
constexpr char kPrintAndEncode[] = "PrintGraphicsLayersWithMagData";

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

HRESULT printAndEncode(Rig& rig) {
  return rig.job->PrintGraphicsLayersWithMagData(1, _bstr_t(L"A"), nullptr, nullptr, &rig.actionId,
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

TEST(Printing, SendsNothingOfAnEarlierImageWhoseMemoryItReuses) {
  Rig rig;
  for (const int height : {100, 90, 8, 120, 119}) {
    const Bytes image = bitmap(24, 64, height, static_cast<std::uint8_t>(height));
    ASSERT_TRUE(ok(rig.addLayer(Front, Color, image)));
    ASSERT_TRUE(ok(rig.print()));
    EXPECT_EQ(rig.lastJob().images.at(0).data, image);
  }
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

TEST(Printing, AFailedJobGivesItsErrorAndLeavesNothingForTheNext) {
  const auto refuse = [](Code code, std::uint16_t error, int skip = 0) {
    return [=](Rig& rig) {
      rig.printer.inject(
          {.kind = FaultKind::PrinterError, .command = code, .skip = skip, .code = error});
    };
  };
  const auto spoil = [](FaultKind kind, Code code, int skip = 0) {
    return [=](Rig& rig) { rig.printer.inject({.kind = kind, .command = code, .skip = skip}); };
  };
  const struct {
    std::function<void(Rig&)> provoke;
    std::int32_t id;
    std::string text;
    bool started;
  } cases[] = {
      {refuse(Code::GetCapabilities, 3001), 3001, "TQX: Printer offline.\r\n", false},
      {spoil(FaultKind::BadSignature, Code::GetPrinterId), 65005,
       "SDK: Bad TQX response signature.\r\n", false},
      {spoil(FaultKind::MalformedXml, Code::GetConfiguration), 65010, "SDK: XML Parse error.\r\n",
       false},
      {spoil(FaultKind::Canned, Code::GetCapabilities, 1), 65007,  // the card types
       "SDK: Insufficient data received from device.\r\n", false},
      {[&](Rig& rig) {
         rig.printer.change([](State& state) { state.status.wantsClockSet = true; });
         // Only a header from the raw port can ask for the time.
         rig.printer.inject({.kind = FaultKind::HttpNotFound, .times = 2});
         refuse(Code::SetConfiguration, 3002)(rig);
       },
       3002, "TQX: Printer busy.\r\n", false},
      // The header is read again after the job has been described to the builder.
      {refuse(Code::GetStatus, 3008, 1), 3008, "TQX: Command processing error.\r\n", false},
      {refuse(Code::StartAction, 13008), 13008, "Job: Job buffer full.\r\n", false},
      {refuse(Code::WriteData, 6001, 1), 6001, "Memory: Out of RAM.\r\n", true},
      {spoil(FaultKind::Cut, Code::EndAction), 65004, "SDK: Device not responding.\r\n", true},
      {[](Rig& rig) { rig.reserveForAnotherHost(); }, 65018,
       "SDK: Device in session with another host.\r\n", false},
      {[](Rig& rig) { rig.printer.change([](State& s) { s.capabilities.dualSided = false; }); },
       65016, "SDK: Dual sided printing not supported.\r\n", false},
  };
  for (const auto& [provoke, id, text, started] : cases) {
    SCOPED_TRACE(id);
    Rig rig;
    LoggedOutcome logged;
    ASSERT_TRUE(ok(rig.addLayer(Back, MonoK, bitmap(1))));
    ASSERT_TRUE(ok(rig.addLayer(Front, MonoK, bitmap(1))));
    provoke(rig);
    rig.alarm = -1;

    EXPECT_EQ(logged(rig.print()), failure(kPrint, id, text));
    EXPECT_EQ(rig.actionId != 0, started);
    EXPECT_EQ(rig.alarm, -1);
    EXPECT_TRUE(rig.printer.waitUntilDisconnected());
    EXPECT_THAT(rig.printer.jobs(), IsEmpty());

    rig.printer.change([](State& state) { state.reservation.holder = 0; });
    expectNextCardUnharmed(rig);
  }
}

TEST(Printing, UsesUpTheSettingsOnceTheJobIsOfferedToThePrinter) {
  Rig rig;
  for (const auto& [refused, thickness] : {std::pair(Code::GetStatus, R"(thickness="40")"),
                                           std::pair(Code::StartAction, R"(thickness="30")")}) {
    ASSERT_TRUE(ok(rig.control->put_CardThickness(40)));
    ASSERT_TRUE(ok(rig.addLayer(Front, Color, bitmap(24))));
    rig.printer.inject({.kind = FaultKind::PrinterError, .command = refused});
    EXPECT_NE(outcome(rig.print()), "S_OK");
    EXPECT_THAT(rig.printCard().document, HasSubstr(thickness));
  }
}

TEST(Printing, EveryKindOfJobNeedsAnOpenPrinterItsPointersAndNoOtherHostsReservation) {
  Rig rig({.prepare = [](State& state) { state.capabilities.contactEncoder = true; }});
  IJob& job = *rig.job.Get();
  const std::pair<const char*, std::function<HRESULT(LONG*, short*)>> members[] = {
      {kPrint, std::bind_front(&IJob::PrintGraphicsLayers, &job, 1)},
      {kPrintAndEncode,
       std::bind_front(&IJob::PrintGraphicsLayersWithMagData, &job, 1, nullptr, nullptr, nullptr)},
      {"MagDataOnly", std::bind_front(&IJob::MagDataOnly, &job, 1, nullptr, nullptr, nullptr)},
      {"SmartCardDataOnly", std::bind_front(&IJob::SmartCardDataOnly, &job, 1)},
      {"TestPrint", std::bind_front(&IJob::TestPrint, &job, 1, 1, VARIANT_FALSE)},
  };
  LoggedOutcome logged;
  for (const auto& [name, run] : members) {
    const std::string isNull = invalidArgument(name, "Arguments cannot be NULL.");
    EXPECT_EQ(logged(run(nullptr, &rig.alarm)), isNull);
    EXPECT_EQ(logged(run(&rig.actionId, nullptr)), isNull);
  }
  EXPECT_THAT(rig.printer.commands(), IsEmpty());

  rig.reserveForAnotherHost();
  for (const auto& [name, run] : members) {
    ASSERT_TRUE(ok(rig.addLayer(Front, Color, bitmap(24))));
    EXPECT_EQ(logged(run(&rig.actionId, &rig.alarm)), reservedElsewhere(name));
  }
  ASSERT_TRUE(ok(job.Close()));
  for (const auto& [name, run] : members) EXPECT_EQ(logged(run(nullptr, nullptr)), notOpen(name));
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
    LoggedOutcome logged;
    EXPECT_EQ(logged(rig.print()), c.expected);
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
  const std::wstring long105(105, L'1');
  const struct {
    MagEncodingTypeEnum type;
    const wchar_t* tracks[3];
    std::string refusal;
  } cases[] = {
      {ISO, {long77.c_str()}, "Track 1 data length (77) is invalid."},
      {AAMVA, {long77.c_str(), L"1=2", L"any?"}, ""},
      {ISO, {L"?", long77.c_str()}, "Track 2 data length (77) is invalid."},
      {JIS, {L"any?", nullptr, long105.c_str()}, "Track 3 data length (105) is invalid."},
      {ISO, {L"?"}, "Track 1 data is invalid."},
      {ISO, {L"A", L"1", L"A"}, "Track 3 data is invalid."},
      {AAMVA, {L"A", L"1;"}, "Track 2 data is invalid."},
      {ISO, {L"\u0141"}, "Track 1 data is invalid."},  // not the "A" that its low byte is
      {Custom, {L"A", L"\u0131"}, "Track 2 data is invalid."},
  };
  Rig rig({.prepare = [](State& state) { state.capabilities.magEncoder = "iso,jis"; }});
  LoggedOutcome logged;
  for (const auto& [type, tracks, refusal] : cases) {
    ASSERT_TRUE(ok(rig.control->put_MagEncodingType(type)));
    EXPECT_EQ(logged(encode(rig, tracks[0], tracks[1], tracks[2])),
              refusal.empty() ? "S_OK" : invalidArgument("MagDataOnly", refusal));
  }
  EXPECT_EQ(rig.printer.jobs().size(), 1U);
}

TEST(Encoding, SendsTheControlBytesOfAJisTrackAsTheyAre) {
  Rig rig({.prepare = [](State& state) { state.capabilities.magEncoder = "iso,jis"; }});
  ASSERT_TRUE(ok(rig.control->put_MagEncodingType(JIS)));
  ASSERT_TRUE(ok(encode(rig, L"\x01\x1B&")));
  EXPECT_THAT(rig.lastJob().document, HasSubstr(">\x01\x1B&amp;</track>"));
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

TEST(Encoding, LeavesAPrintedSideItsSettingsAndTakesAnyOtherSideForTheBack) {
  Rig rig({.family = Family::PrintFarm});
  for (const auto& [side, expected] : {std::pair(0, "</print>\n\t\t\t<magdata "),
                                       std::pair(5, "<side name=\"back\">\n\t\t\t<magdata ")}) {
    ASSERT_TRUE(ok(rig.control->put_MagEncodeSide(unlisted<SideEnum>(side))));
    ASSERT_TRUE(ok(rig.control->put_OrientationFront(Portrait)));
    ASSERT_TRUE(ok(rig.addLayer(Front, Color, bitmap(24))));
    ASSERT_TRUE(ok(printAndEncode(rig)));
    EXPECT_THAT(rig.lastJob().document, HasSubstr(R"(<side name="front" orientation="portrait")"));
    EXPECT_THAT(rig.lastJob().document, HasSubstr(expected));
  }
}

TEST(Encoding, TakesTheCoercivityFromTheCardTypeThenFromJisThenFromTheCaller) {
  const struct {
    const wchar_t* card;
    MagEncodingTypeEnum type;
    const char* expected;
  } cases[] = {
      {L"PVC LoCo", ISO, R"(coercivity="low")"},
      {L"PVC HiCo", JIS, R"(coercivity="high")"},
      {L"PVC", JIS, R"(coercivity="low")"},
      {L"PVC", ISO, R"(coercivity="high")"},
  };
  Rig rig({.prepare = [](State& state) { state.capabilities.magEncoder = "iso,jis"; }});
  for (const auto& [card, type, expected] : cases) {
    ASSERT_TRUE(ok(rig.control->put_CardType(_bstr_t(card))));
    ASSERT_TRUE(ok(rig.control->put_MagEncodingType(type)));
    ASSERT_TRUE(ok(encode(rig, L"A")));
    EXPECT_THAT(rig.lastJob().document, HasSubstr(expected));
  }
}

TEST(Encoding, NeedsAnEncoderThenLayersThenAFormatThatTheEncoderWrites) {
  Rig bare({.prepare = [](State& state) { state.capabilities.magEncoder = "none"; }});
  LoggedOutcome logged;
  const std::string noEncoder = "TQW: No magnetic encoder installed.\r\n";
  EXPECT_EQ(logged(encode(bare, L"A")), failure("MagDataOnly", 1013, noEncoder));
  EXPECT_EQ(logged(printAndEncode(bare)), failure(kPrintAndEncode, 1013, noEncoder));

  Rig jis({.prepare = [](State& state) { state.capabilities.magEncoder = "jis"; },
           .address = "127.0.0.2"});
  jis.reserveForAnotherHost();
  EXPECT_EQ(logged(printAndEncode(jis)),
            failure(kPrintAndEncode, 65011, "SDK: Empty/Invalid Data Structure.\r\n"));
  EXPECT_EQ(logged(encode(jis, L"A")),
            invalidArgument("MagDataOnly", "Invalid magnetic encoding type: ISO."));
}

TEST(SmartCards, AJobThatFailsKeepsTheCallersRecordForTheNextTry) {
  Rig rig({.prepare = [](State& state) { state.capabilities.contactEncoder = true; }});
  LoggedOutcome logged;
  const auto run = [&] { return logged(rig.job->SmartCardDataOnly(1, &rig.actionId, &rig.alarm)); };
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
  LoggedOutcome logged;
  EXPECT_EQ(logged(rig.job->TestPrint(3, 65536, VARIANT_TRUE, &rig.actionId, &rig.alarm)),
            invalidArgument("TestPrint",
                            "Invalid 'copies' value: 65536 - min value: 1, max value: 65535."));
  ASSERT_TRUE(ok(rig.job->TestPrint(3, 300, VARIANT_TRUE, &rig.actionId, &rig.alarm)));

  EXPECT_EQ(rig.printer.commands(Code::TestPrint).size(), 1U);
  EXPECT_EQ(rig.lastJob().copies, 300);

  rig.printer.inject({.kind = FaultKind::Busy, .command = Code::TestPrint});
  EXPECT_EQ(logged(rig.job->TestPrint(3, 1, VARIANT_TRUE, &rig.actionId, &rig.alarm)),
            failure("TestPrint", 3002, "TQX: Printer busy.\r\n"));
  EXPECT_EQ(rig.actionId, 1);
}

}  // namespace
}  // namespace tavrin::test
