#include "system/printer_fixture.h"

namespace tavrin::test {
namespace {

using simulator::LaminatorType;

constexpr char kBuild[] = "BuildGraphicsLayers";

const std::string kNoLayers =
    failure("PrintGraphicsLayers", 65011, "SDK: Empty/Invalid Data Structure.\r\n");

_variant_t byteMatrix() {
  SAFEARRAYBOUND bounds[] = {{.cElements = 40}, {.cElements = 40}};
  _variant_t matrix;
  V_VT(&matrix) = VT_ARRAY | VT_UI1;
  V_ARRAY(&matrix) = SafeArrayCreate(VT_UI1, 2, bounds);
  return matrix;
}

TEST(Layers, AreRefusedWithTheReason) {
  Rig rig({.prepare = [](State& state) {
    state.media.ribbon.description = "YMCKHO YMCKO";
    state.capabilities.laminator = LaminatorType::DualSided;
    state.media.topLaminate.type = state.media.bottomLaminate.type = 1;
  }});
  LoggedOutcome logged;
  const std::string badData = invalidArgument(kBuild, "Argument 'graphicData' is invalid.");

  EXPECT_EQ(logged(rig.job->BuildGraphicsLayers(Front, Color, 0, 0, 0, 0, BMP, variantArray({1L}))),
            badData);
  EXPECT_EQ(logged(rig.job->BuildGraphicsLayers(Front, MonoUV, 0, 0, 0, 0, BMP, byteMatrix())),
            badData);
  EXPECT_EQ(logged(rig.addLayer(Front, Color, Bytes(28, 24))), badData);
  EXPECT_EQ(logged(rig.addLayer(Front, Color, bitmap(8))),
            invalidArgument(
                kBuild, "Invalid image bit count, printType of Color must be 24 bits per pixel."));
  EXPECT_EQ(
      logged(rig.addLayer(Front, MonoUV, bitmap(1))),
      failure(kBuild, 65025,
              "Selected printType 'MonoUV' is not valid with installed 'YMCKHO YMCKO' ribbon.\n"));
  EXPECT_EQ(logged(rig.addLayer(Front, Helper, bitmap(1))),
            invalidArgument(
                kBuild, "Helper panel must only be used in conjunction with GraphicTypeEnum(NA)."));
  EXPECT_EQ(logged(rig.addLayer(Front, Overlay, bitmap(1))),
            invalidArgument(kBuild, "Overlay panel is not compatible with lamination."));
  EXPECT_EQ(logged(rig.print()), kNoLayers);

  for (int i = 0; i < 260; ++i) ASSERT_TRUE(ok(rig.addLayer(Front, MonoK, bitmap(1))));
  EXPECT_EQ(logged(rig.addLayer(Front, MonoK, bitmap(1))),
            failure(kBuild, 65012, "Maximum number of graphics objects have been added."));
  ASSERT_TRUE(ok(rig.print()));
  EXPECT_EQ(rig.lastJob().images.size(), 260U);
}

// The job document would give such a layer no print, while its image was still sent.
TEST(Layers, AreOnlyForASideAndAPanelThatACardHas) {
  Rig rig({.prepare = [](State& state) { state.media.ribbon.description = "YMCGK"; }});
  const std::string badSide = "Argument 'side' is invalid.";
  const std::string badType = "Argument 'printType' is invalid.";
  const struct {
    SideEnum side;
    PrintTypeEnum type;
    const std::string& text;
  } cases[] = {
      {unlisted<SideEnum>(2), Color, badSide},
      {unlisted<SideEnum>(-1), Color, badSide},
      {Front, unlisted<PrintTypeEnum>(12), badType},
      {Front, unlisted<PrintTypeEnum>(-1), badType},
      {unlisted<SideEnum>(2), unlisted<PrintTypeEnum>(12), badSide},
  };
  const _variant_t image = byteArray(bitmap(24));
  for (const auto& [side, type, text] : cases) {
    SCOPED_TRACE(testing::Message() << side << " " << type);
    EXPECT_EQ(outcome(rig.job->BuildGraphicsLayers(side, type, 0, 0, 0, -1, BMP, image)),
              invalidArgument(kBuild, text));
    EXPECT_EQ(outcome(rig.job->BuildGraphicsLayersEx(side, type, 0, 0, 0, -1, AdvancePanel,
                                                     OnePanel, 0, VARIANT_FALSE, BMP, image)),
              invalidArgument("BuildGraphicsLayersEx", text));
  }
  // The last side and the last panel are still taken.
  ASSERT_TRUE(ok(rig.addLayer(Back, GrayG, bitmap(8))));
  ASSERT_TRUE(ok(rig.print()));
  ASSERT_EQ(rig.lastJob().images.size(), 1U);
  EXPECT_EQ(rig.lastJob().images[0].data, bitmap(8));
}

TEST(Layers, FailWithTheReadThatTheirCheckNeeds) {
  Rig rig({.prepare = [](State& state) { state.media.ribbon.description = ""; }});
  LoggedOutcome logged;
  rig.printer.change([](State& state) { state.media.ribbon.description = "YMCKO"; });
  rig.printer.inject({.kind = FaultKind::Canned, .command = Code::GetStatus});
  rig.printer.inject({.kind = FaultKind::Cut, .command = Code::GetCapabilities});

  EXPECT_EQ(logged(rig.addLayer(Front, Overlay, bitmap(1))),
            failure(kBuild, 65007, "SDK: Insufficient data received from device.\r\n"));
  EXPECT_EQ(logged(rig.job->BuildGraphicsLayersEx(Front, Overlay, 0, 0, 0, 0, AdvancePanel,
                                                  OnePanel, 0, VARIANT_FALSE, NA, _variant_t())),
            failure("BuildGraphicsLayersEx", 65004, "SDK: Device not responding.\r\n"));
  EXPECT_EQ(logged(rig.print()), kNoLayers);
}

TEST(Layers, SurviveCloseButNotClear) {
  const Bytes kept = bitmap(24);
  Rig rig;
  LoggedOutcome logged;
  ASSERT_TRUE(ok(rig.addLayer(Back, MonoK, bitmap(1))));
  ASSERT_TRUE(ok(rig.job->ClearGraphicsLayers()));
  ASSERT_TRUE(ok(rig.addLayer(Front, Color, kept)));
  ASSERT_TRUE(ok(rig.job->Close()));
  EXPECT_EQ(logged(rig.addLayer(Front, Color, kept)), notOpen(kBuild));
  EXPECT_EQ(logged(rig.print()), notOpen("PrintGraphicsLayers"));

  ASSERT_TRUE(ok(rig.open("127.0.0.1")));
  ASSERT_TRUE(ok(rig.print()));
  ASSERT_EQ(rig.lastJob().images.size(), 1U);
  EXPECT_EQ(rig.lastJob().images[0].data, kept);

  ASSERT_TRUE(ok(rig.addLayer(Front, Color, kept)));
  ASSERT_TRUE(ok(rig.job->Close()));
  EXPECT_EQ(logged(rig.job->ClearGraphicsLayers()), "S_OK");
  ASSERT_TRUE(ok(rig.open("127.0.0.1")));
  EXPECT_EQ(logged(rig.print()), kNoLayers);
}

}  // namespace
}  // namespace tavrin::test
