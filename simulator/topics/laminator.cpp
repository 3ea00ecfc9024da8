#include "simulator/topics/laminator.h"

#include "simulator/dispatch.h"
#include "simulator/xml.h"

namespace simulator {
namespace {

bool isFitted(const State& state) { return state.capabilities.laminator != LaminatorType::None; }

void copyOffsets(const Configuration& from, Configuration& to) {
  pugi::xml_node offsets = to.find("lamination");
  offsets.remove_children();
  for (const pugi::xml_node group : from.find("lamination")) offsets.append_copy(group);
}

void startCalibration(State& state, std::string_view spool) {
  const bool top = state.media.topLaminate.type != 0;
  const bool bottom = state.media.bottomLaminate.type != 0;
  require((spool == "top" && top) || (spool == "bottom" && bottom) ||
              (spool == "both" && top && bottom),
          Refusal::InvalidPayloadContent);
  state.laminator.calibration = Calibration::Requested;
}

}  // namespace

bool Laminator::advanceCalibration() {
  using enum Calibration;
  const Calibration step = calibration;
  if (step != Off && step != stallsAt) {
    calibration = step == Measuring ? Off : Calibration{static_cast<int>(step) + 1};
  }
  return step == Feeding || step == Measuring;
}

void addLaminatorIdentity(const Element& report, const State& state) {
  if (!isFitted(state)) return;
  report.add("laminator_serial", state.laminator.packedSerial)
      .add("laminator_fw_version", state.laminator.firmwareVersion)
      .add("lam_mab_fw_version", state.laminator.mediaBoardFirmwareVersion);
}

void addLaminatorCounts(const Element& report, const State& state) {
  if (!isFitted(state)) return;
  report.add("laminator_cards_laminated", state.laminator.cardsLaminated)
      .add("laminator_cards_processed", state.laminator.cardsProcessed);
}

void addLaminatorSensors(const Element& report, const State& state) {
  if (!isFitted(state)) return;
  report.group("laminator_sensor_states")
      .add("laminator_entry_blocked", "no")
      .add("laminator_staging_blocked", "no")
      .add("laminator_exit_blocked", "no")
      .add("laminator_door_open", yesOrNo(state.laminator.doorOpen));
  report.group("laminator_sensor_values")
      .add("laminator_voltage_ac", 230)
      .add("laminator_top_media_raw", 512)
      .add("laminator_bottom_media_raw", 498)
      .add("laminator_top_temp", 150.5)
      .add("laminator_bottom_temp", 148.5);
}

void reportLaminatorUpTimes(Exchange& exchange) {
  require(isFitted(exchange.state), Refusal::MissingLaminator);
  const Report report("get_laminator_up_times");
  report.add("laminator_total_up_time", 9000)
      .add("laminator_top_bulb_on_time", 410)
      .add("laminator_bottom_bulb_on_time", 380);
  exchange.reply.data = report.text();
}

void controlLaminator(Exchange& exchange) {
  State& state = exchange.state;
  require(isFitted(state), Refusal::MissingLaminator);
  require(state.laminator.calibration == Calibration::Off, Refusal::Busy);

  const std::string_view action = exchange.document.text().get();
  if (action == "scal") {
    startCalibration(state, exchange.document.attribute("spool").value());
  } else if (action == "default") {
    copyOffsets(Configuration(state.identity.family), state.configuration);
  } else if (action == "save") {
    copyOffsets(state.configuration, state.laminator.saved);
  } else {
    require(action == "read", Refusal::InvalidPayloadContent);
    copyOffsets(state.laminator.saved, state.configuration);
  }
}

}  // namespace simulator
