#include "state/job_config.h"

#include "state/xml_reader.h"

namespace tavrin {
namespace {

using namespace xml;

Reader orientation(SideSettings& side) {
  return choice(side.orientation, {{"landscape", Orientation::Landscape}}, Orientation::Portrait);
}

Reader rotation(SideSettings& side) {
  return choice(side.rotation, {{"yes", Rotation::Rotate180}}, Rotation::Rotate0);
}

Reader sharpness(SideSettings& side) {
  using enum SharpnessLevel;
  return choice(side.sharpness, {{"none", Off}, {"normal", Normal}, {"high", High}});
}

Reader feederSource(JobSettings& job) {
  return choice(job.feederSource, {{"card feeder", FeederSource::CardFeeder},
                                   {"single card feed slot", FeederSource::ATMSlot},
                                   {"already in printer", FeederSource::Internal}});
}

// This doesn't count as the caller's choice, so a laminator's default replaces it.
Reader destination(JobSettings& job) {
  return choice(job.destination, {{"reject tray", DestinationType::Reject},
                                  {"eject", DestinationType::Eject},
                                  {"don't eject", DestinationType::Hold},
                                  {"return to card feeder", DestinationType::Feeder}});
}

// This does, even with a text that is unknown.
Reader lamination(JobSettings& job, const CapabilitiesVariables& capabilities) {
  return ifContent([&job, &capabilities](Element element) {
    if (!capabilities.hasLaminator) return;
    choice(job.destination, {{"none", DestinationType::LaminatorNone},
                             {"top", DestinationType::LaminatorTop},
                             {"bottom", DestinationType::LaminatorBottom},
                             {"both", DestinationType::LaminatorBoth}})(element);
    job.destinationSet = true;
  });
}

Reader errorControl(ConfigurationVariables& config) {
  return choice(config.errorControlLevel,
                {{"optimized for error recovery", ErrorControlLevel::High},
                 {"optimized for performance", ErrorControlLevel::Medium}},
                ErrorControlLevel::None);
}

Reader track(MagTrackSettings& settings) {
  return [&settings](Element element) {
    const auto given = [&](const char* name) { return element.attribute(name).value_or(""); };
    if (const auto format = given("TrackDataFormat"); !format.empty()) {
      settings.dataFormat = format == "ascii" ? MagDataFormat::Ascii : MagDataFormat::Hex;
    }
    if (const auto start = given("SentinelStart"); !start.empty()) settings.startSentinel = start;
    if (const auto end = given("SentinelEnd"); !end.empty()) settings.endSentinel = end;
    if (const auto bpi = given("TrackDensity"); !bpi.empty()) settings.density = toInt(bpi);
  };
}

Reader stripe(JobSettings& job) {
  using enum MagCoercivity;
  using enum DataSource;
  return group({
      {"MagVerifyRequired", flag(job.magVerification, "yes")},
      {"MagEncodeCoercivity", choice(job.magCoercivity, {{"hico", HighCo}, {"loco", LowCo}})},
      {"EINRequired", choice(job.dataSource, {{"none", NoData}}, Track2Data)},
      {"MagStripeLocation", choice(job.magEncodeSide, {{"back", Side::Back}}, Side::Front)},
      {"TrackAttributes/Track_1", track(job.magTracks[0])},
      {"TrackAttributes/Track_2", track(job.magTracks[1])},
      {"TrackAttributes/Track_3", track(job.magTracks[2])},
  });
}

}  // namespace

void parseJobConfigXml(std::string_view text, const CapabilitiesVariables& capabilities,
                       JobSettings& job, ConfigurationVariables& config, Error& error) {
  read(text, "/TavrinPrinterSettings", error, [&](Element root) {
    root.walk({
        {"dmOrientation", orientation(job.front)},
        {"dmOrientation", orientation(job.back)},
        {"dmCopies", value(job.defaultCopies)},
        {"dmDefaultSource", feederSource(job)},
        {"MagData", stripe(job)},
        {"FrontRotation", rotation(job.front)},
        {"BackRotation", rotation(job.back)},
        {"CardType", value(job.cardType)},
        {"EraseCardImmediately", flag(job.deleteAfter, "yes")},
        {"ErrorControl", errorControl(config)},
        {"LaminationSide", lamination(job, capabilities)},
        {"Destination", destination(job)},
        {"SharpeningFilter", sharpness(job.front)},
        {"SharpeningFilter", sharpness(job.back)},
        {"Thickness", value(job.cardThickness)},
    });
  });
}

}  // namespace tavrin
