// What is set through JobControl shows in the next job's document, and not in the one after.
#include "documents/literal.h"
#include "system/printer_fixture.h"

namespace tavrin::test {
namespace {

using testing::HasSubstr;
using testing::Not;

// Colour and black on the front, black on the back.
std::string printBadge(Rig& rig) {
  // The order of the layers matters: the document numbers its graphics 1, 2 and 3 as they were
  // added. Each call sends a complete job and so uses up the settings made before it.
  EXPECT_TRUE(ok(rig.addLayer(Front, Color, bitmap(24))));
  EXPECT_TRUE(ok(rig.addLayer(Front, MonoK, bitmap(1))));
  EXPECT_TRUE(ok(rig.addLayer(Back, MonoK, bitmap(1))));
  EXPECT_TRUE(ok(rig.print()));
  return withoutJobNumber(rig.lastJob().document);
}

TEST(NextJobSettings, ShowInTheNextDocumentOnly) {
  Rig rig({.family = Family::Series9});
  IJobControl& control = *rig.control.Get();
  // The braces fix the order of the calls, and all of them have run before the first result is
  // checked.
  for (const HRESULT result : {
           control.put_FeederSource(ATMSlot),
           control.put_CardType(_bstr_t(L"Composite")),
           control.put_DataSource(Track2Data),
           control.put_CardThickness(40),
           control.put_Destination(Hold),
           control.put_EnableOCPReprint(1),
           control.put_PrintOptimizationMode(Quality),
           control.put_OrientationFront(Portrait),
           control.put_SharpnessLevelFront(High),
           control.put_RotationBack(Rotate_180),
           control.put_SharpnessLevelBack(Off),
           control.SetKPanelOptimization(Front, Photo),
           control.SetKPanelOptimization(Back, Barcode),
           control.KPanelOverwrite(unlisted<SideEnum>(2), 1),
           control.SetMonoConvType(Front, MonoHalftone),
           control.SetMonoConvType(Back, MonoText),
           control.put_ColorPreheatLevel(0),
           control.put_KPreheatLevelFront(-50),
           control.put_KPreheatLevelBack(50),
       }) {
    EXPECT_EQ(result, S_OK);
  }

  // The side numbered 2 is outside the enumeration and counts as the back, where KPanelOverwrite
  // shows as obscure="yes". A colour preheat of 0 is written out because it was set, although it
  // changes no temperature level. Photo appears as "picture" and Quality as "high".
  EXPECT_EQ(printBadge(rig), literal(R"(
<tqw_job number="UUID">
  <card source="0" type="12" copies="1" read="mag" thickness="40" destination="hold" delete="no" quality="high">
    <side name="front" orientation="portrait" rotation="0" sharpness="high" k_mode="picture">
      <print type="color" preheat="0">
        <graphic type="bmp" source="job" opacity="0">1</graphic>
      </print>
      <print type="monok" preheat="-50" conv_type="halftone">
        <graphic type="bmp" source="job" opacity="0">2</graphic>
      </print>
    </side>
    <side name="back" orientation="landscape" rotation="180" sharpness="off" k_mode="barcode">
      <print type="monok" preheat="50" obscure="yes" conv_type="text">
        <graphic type="bmp" source="job" opacity="0">3</graphic>
      </print>
    </side>
  </card>
</tqw_job>
)"));

  // The same badge with nothing set. Source, type, thickness, destination and the like return to
  // their defaults, whereas quality, k_mode, preheat, obscure and conv_type disappear altogether.
  EXPECT_EQ(printBadge(rig), literal(R"(
<tqw_job number="UUID">
  <card source="1" type="2" copies="1" read="none" thickness="30" destination="eject" delete="no_reprint_suppress">
    <side name="front" orientation="landscape" rotation="0" sharpness="normal">
      <print type="color">
        <graphic type="bmp" source="job" opacity="0">1</graphic>
      </print>
      <print type="monok">
        <graphic type="bmp" source="job" opacity="0">2</graphic>
      </print>
    </side>
    <side name="back" orientation="landscape" rotation="0" sharpness="normal">
      <print type="monok">
        <graphic type="bmp" source="job" opacity="0">3</graphic>
      </print>
    </side>
  </card>
</tqw_job>
)"));
}

TEST(NextJobSettings, ComeFromJobConfigurationToo) {
  Rig rig;
  EXPECT_TRUE(ok(rig.control->put_EnableOCPReprint(VARIANT_TRUE)));
  // One call sets the feeder, card type, thickness, data source and reprint handling. Here delete
  // comes out as "yes", against "no" in the test above and "no_reprint_suppress" when nothing is
  // set.
  EXPECT_TRUE(ok(rig.control->JobConfiguration(Internal, _bstr_t(L"PVC"), 20, NoData, 1)));
  EXPECT_THAT(rig.printCard().document,
              HasSubstr(R"(<card source="2" type="1" copies="1" read="none" thickness="20" )"
                        R"(destination="eject" delete="yes">)"));
}

TEST(NextJobSettings, HaveAWordForEveryBlackPanelMode) {
  // The last row has two values outside their enumerations. Mode 5 gives no k_mode at all, and
  // conversion 7 falls back to "diffusion". The closing bracket in `side` is what proves that no
  // k_mode follows.
  const struct {
    int mode;
    int conversion;
    const char* side;
    const char* panel;
  } cases[] = {
      {Text, MonoDiffusion, R"(sharpness="normal" k_mode="text">)", R"(conv_type="diffusion")"},
      {Mixed, MonoBarcode, R"(sharpness="normal" k_mode="mixed">)", R"(conv_type="barcode")"},
      {5, 7, R"(sharpness="normal">)", R"(conv_type="diffusion")"},
  };
  Rig rig;
  for (const auto& [mode, conversion, side, panel] : cases) {
    // Set first so that the next call has something to replace. For mode 5 this shows that an
    // unknown mode also removes the Photo chosen before it.
    EXPECT_TRUE(ok(rig.control->SetKPanelOptimization(Front, Photo)));
    EXPECT_TRUE(
        ok(rig.control->SetKPanelOptimization(Front, static_cast<KPanelOptimizationEnum>(mode))));
    EXPECT_TRUE(ok(rig.control->SetMonoConvType(Front, static_cast<MonoConvTypeEnum>(conversion))));
    // The document has a conv_type only beside a black panel, so the layer must be one that prints
    // with it.
    EXPECT_TRUE(ok(rig.addLayer(Front, GrayDye, bitmap(8))));
    EXPECT_TRUE(ok(rig.print()));
    EXPECT_THAT(rig.lastJob().document, testing::AllOf(HasSubstr(side), HasSubstr(panel)));
  }
}

// The limits themselves are allowed: the first test sets -50 and 50. Here come the nearest values
// beyond them and the largest that a short can hold.
TEST(NextJobSettings, TakeNoPreheatBeyondFifty) {
  Rig rig;
  EXPECT_EQ(outcome(rig.control->put_KPreheatLevelFront(-51)),
            invalidArgument("SetKPreheatLevelFront",
                            "Invalid preheat value: -51 - min value: -50, max value: 50."));
  EXPECT_EQ(outcome(rig.control->put_KPreheatLevelBack(51)),
            invalidArgument("SetKPreheatLevelBack",
                            "Invalid preheat value: 51 - min value: -50, max value: 50."));
  EXPECT_EQ(outcome(rig.control->put_ColorPreheatLevel(32767)),
            invalidArgument("SetColorPreheatLevel",
                            "Invalid preheat value: 32767 - min value: -50, max value: 50."));
  // No preheat appears at all, so a refused value is neither stored nor cut to the limit. A stored
  // 0 would show.
  EXPECT_THAT(printBadge(rig), Not(HasSubstr("preheat")));
}

TEST(NextJobSettings, LeaveTheLaminationToThePrinterUnlessADestinationIsSet) {
  Rig rig({.prepare = [](State& state) {
    // The laminator can do both sides but has laminate only for the top, so the destination the
    // library picks by itself is "lam_top".
    state.capabilities.laminator = simulator::LaminatorType::DualSided;
    state.media.topLaminate = {1, "LAM-1", "Clear", 500, 400};
    state.media.bottomLaminate = {};
  }});
  // An explicit destination wins over the laminator, but for one job only; the second card has the
  // library's choice again.
  EXPECT_TRUE(ok(rig.control->put_Destination(Reject)));
  EXPECT_THAT(rig.printCard().document, HasSubstr(R"(destination="reject")"));
  EXPECT_THAT(rig.printCard().document, HasSubstr(R"(destination="lam_top")"));
}

// Gives the printer a contact encoder and a contactless one that knows MIFARE only. Runs as a
// Rig's `prepare`.
void fitChipEncoders(State& state) {
  state.capabilities.contactEncoder = true;
  state.capabilities.contactlessEncoder = "mifare";
}

TEST(SmartCardSettings, AddUpUntilTheJobIsSent) {
  Rig rig({.prepare = fitChipEncoders});
  // Each call adds to the job and replaces nothing: the front ends up with both contact and
  // MIFARE. None in between neither adds an entry nor clears the earlier one, and side 5 counts as
  // the back. The last argument decides program_contactless: "no" for the front, "yes" for the
  // back.
  EXPECT_TRUE(ok(rig.control->SmartCardConfiguration(Front, Contact, 1)));
  EXPECT_TRUE(ok(rig.control->SmartCardConfiguration(Front, None, VARIANT_TRUE)));
  EXPECT_TRUE(ok(rig.control->SmartCardConfiguration(Front, MIFARE, VARIANT_FALSE)));
  EXPECT_TRUE(ok(rig.control->SmartCardConfiguration(unlisted<SideEnum>(5), MIFARE, VARIANT_TRUE)));
  EXPECT_TRUE(ok(rig.job->SmartCardDataOnly(1, &rig.actionId, &rig.alarm)));
  EXPECT_EQ(withoutJobNumber(rig.lastJob().document), literal(R"(
<tqw_job number="UUID">
  <card source="1" type="2" copies="1" read="none" thickness="30" destination="eject" delete="no_reprint_suppress">
    <side name="front">
      <smart program_contact="yes"/>
      <smart contactless="mifare" program_contactless="no"/>
    </side>
    <side name="back">
      <smart contactless="mifare" program_contactless="yes"/>
    </side>
  </card>
</tqw_job>
)"));
  // The next job starts without any chip settings.
  EXPECT_THAT(rig.printCard().document, Not(HasSubstr("smart")));
}

TEST(SmartCardSettings, NeedTheEncoderOfThePrinterThatIsOpen) {
  Rig rig({.prepare = fitChipEncoders});
  const char* member = "SmartCardConfiguration";
  const auto add = [&](SmartCardTypeEnum type) {
    return outcome(rig.control->SmartCardConfiguration(Front, type, VARIANT_TRUE));
  };
  // The printer has a contactless encoder, but of another type, so the argument is at fault and is
  // named in the text. A value outside the enumeration has no name, which leaves the gap before
  // the full stop.
  EXPECT_EQ(add(UHF), invalidArgument(member, "Invalid contactless encoder: UHF."));
  EXPECT_EQ(add(FeliCa), invalidArgument(member, "Invalid contactless encoder: FeliCa."));
  EXPECT_EQ(add(Other), invalidArgument(member, "Invalid contactless encoder: Other."));
  EXPECT_EQ(add(unlisted<SmartCardTypeEnum>(2)),
            invalidArgument(member, "Invalid contactless encoder: ."));
  EXPECT_EQ(add(MIFARE), "S_OK");

  // A second printer without chip encoders, at an address of its own because the Rig's printer is
  // still running.
  const simulator::NetworkPrinter plain({.address = "127.0.0.2"});
  ASSERT_TRUE(ok(rig.job->Close()));
  ASSERT_TRUE(ok(rig.open(plain.address())));
  // With no encoder fitted the error is 65013 and not an invalid argument, even for MIFARE, which
  // the first printer accepted.
  EXPECT_EQ(add(Contact), failure(member, 65013, "Contact encoder/station is not available."));
  EXPECT_EQ(add(MIFARE), failure(member, 65013, "No contactless encoders available."));
  EXPECT_TRUE(ok(rig.addLayer(Front, Color, bitmap(24))));
  ASSERT_TRUE(ok(rig.print()));
  // The MIFARE setting accepted before Close must not reach a printer that couldn't carry it out.
  EXPECT_THAT(plain.jobs().at(0).document, Not(HasSubstr("smart")));
  // None asks for no encoder, so it succeeds on a printer that has none.
  EXPECT_EQ(add(None), "S_OK");
}

}  // namespace
}  // namespace tavrin::test
