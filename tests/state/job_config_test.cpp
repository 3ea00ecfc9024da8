/*
 * Checks how the XML of a job's settings is applied to the job and, for error control, to the
 * printer's config. Each load changes one setting in objects that live through the whole test, so
 * the cases in a list are a sequence: after a text that changes nothing, the value of the case
 * before is expected. The printer's capabilities are an input and have to be set before the load
 * that depends on them.
 */
#include "state/job_config.h"

#include "reply_test.h"

namespace tavrin {
namespace {

class JobConfig : public ReplyTest {
 protected:
  void load(std::string_view path, std::string_view content) {
    parseJobConfigXml(in("TavrinPrinterSettings", in(path, content)), capabilities, job, config,
                      error);
  }

  // Loads each text in turn, so that one which changes nothing shows the value before it.
  template <class T>
  void expectValues(std::string_view path, const T& field,
                    std::initializer_list<std::pair<const char*, T>> cases) {
    // field refers to the live member of job or config, so each comparison sees the result of the
    // load just before it.
    for (const auto& [text, expected] : cases) {
      load(path, text);
      EXPECT_EQ(field, expected) << path << ": " << text;
    }
  }

  CapabilitiesVariables capabilities;
};

TEST_F(JobConfig, AnUnknownTextLeavesTheseSettings) {
  using enum DestinationType;
  expectValues("Destination", job.destination,
               {{"reject tray", Reject},
                {"eject", Eject},
                {"don't eject", Hold},
                {"return to card feeder", Feeder},
                {"Eject", Feeder}});
  // A Destination element alone does not raise this flag; a lamination side does, as a later test
  // shows.
  EXPECT_FALSE(job.destinationSet);
  expectValues("dmDefaultSource", job.feederSource,
               {{"single card feed slot", FeederSource::ATMSlot},
                {"card feeder", FeederSource::CardFeeder},
                {"already in printer", FeederSource::Internal},
                {"tray", FeederSource::Internal}});
  expectValues("SharpeningFilter", job.back.sharpness,
               {{"none", SharpnessLevel::Off},
                {"normal", SharpnessLevel::Normal},
                {"high", SharpnessLevel::High},
                {"low", SharpnessLevel::High}});
  // One SharpeningFilter element applies to both sides of the card.
  EXPECT_EQ(job.front.sharpness, SharpnessLevel::High);
  // The unknown text stands between the two known ones, so LowCo can only be the value kept from
  // the first.
  expectValues("MagData/MagEncodeCoercivity", job.magCoercivity,
               {{"loco", MagCoercivity::LowCo},
                {"medium", MagCoercivity::LowCo},
                {"hico", MagCoercivity::HighCo}});
}

TEST_F(JobConfig, AnUnknownTextHasAMeaningForTheseButAnEmptyElementHasNone) {
  using enum Orientation;
  expectValues("dmOrientation", job.back.orientation,
               {{"", Landscape}, {"sideways", Portrait}, {"landscape", Landscape}});
  // Only the exact yes turns the back. Yes with a capital is an unknown text and sets the rotation
  // to 0, whereas the empty element before it leaves 180 in place.
  expectValues(
      "BackRotation", job.back.rotation,
      {{"yes", Rotation::Rotate180}, {"", Rotation::Rotate180}, {"Yes", Rotation::Rotate0}});
  expectValues("ErrorControl", config.errorControlLevel,
               {{"optimized for performance", ErrorControlLevel::Medium},
                {"off", ErrorControlLevel::None},
                {"optimized for error recovery", ErrorControlLevel::High}});
  expectValues("MagData/EINRequired", job.dataSource,
               {{"track 1", DataSource::Track2Data}, {"none", DataSource::NoData}});
  expectValues("MagData/MagStripeLocation", job.magEncodeSide,
               {{"top", Side::Front}, {"back", Side::Back}});
  // The number at the start is used and the words after it are ignored. The empty element keeps
  // 12, but a text without a number gives 0.
  expectValues("CardType", job.cardType, {{"12 (composite)", 12}, {"", 12}, {"PVC", 0}});
}

// Without a laminator the element is ignored and the destination stays at Eject. With one, an
// empty element still changes nothing.
TEST_F(JobConfig, LaminationCountsOnlyOnAPrinterWithALaminator) {
  load("LaminationSide", "top");
  EXPECT_EQ(job.destination, DestinationType::Eject);
  capabilities.hasLaminator = true;
  load("LaminationSide", "");
  EXPECT_FALSE(job.destinationSet);

  using enum DestinationType;
  // An unknown side gives Eject again, but this time as a choice: destinationSet is now true.
  load("LaminationSide", "sideways");
  EXPECT_EQ(job.destination, Eject);
  EXPECT_TRUE(job.destinationSet);
  expectValues("LaminationSide", job.destination,
               {{"none", LaminatorNone},
                {"top", LaminatorTop},
                {"bottom", LaminatorBottom},
                {"both", LaminatorBoth}});
}

// An empty attribute counts as absent, so the first track keeps its format, start sentinel and
// density and takes only the end sentinel, unescaped to <. The second track is not mentioned and
// shows the defaults.
TEST_F(JobConfig, ATrackTakesTheAttributesThatHaveAValue) {
  load("MagData/TrackAttributes",
       R"(<Track_1 TrackDataFormat="" SentinelStart="" SentinelEnd="&lt;" TrackDensity=""/>
          <Track_3 TrackDataFormat="hex" SentinelStart="1A" TrackDensity="75" LRCParity="even"/>
          <Track_4 TrackDensity="1"/>)");

  // Puts four fields into one text, so that a failure shows the whole track at once.
  const auto shown = [](const MagTrackSettings& track) {
    return fmt::format("{} {} {} {}", track.dataFormat == MagDataFormat::Hex ? "hex" : "ascii",
                       track.startSentinel, track.endSentinel, track.density);
  };
  EXPECT_EQ(shown(job.magTracks[0]), "ascii % < 210");
  EXPECT_EQ(shown(job.magTracks[1]), "ascii ; ? 75");
  // The reply gives no end sentinel for this track, so the ? remains while the other three fields
  // change.
  EXPECT_EQ(shown(job.magTracks[2]), "hex 1A ? 75");
}

}  // namespace
}  // namespace tavrin
