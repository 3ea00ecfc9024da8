// The replies that reach the caller as lines of a label and a value.
#include <fmt/core.h>

#include <span>

#include "state/xml_parser.h"
#include "state/xml_reader.h"

namespace tavrin::XMLParser {
namespace {

using namespace xml;

std::string asSent(std::string_view text) { return std::string(text); }

std::string withComma(std::string_view text) { return std::string(text) + ", "; }

std::string from128ths(std::string_view text) {
  return fmt::format("{:.2f}", toDouble(text) / 128);
}

struct LabelRow {
  std::string_view path;
  std::string_view label;
  std::string (*format)(std::string_view) = asSent;
};

constexpr LabelRow kSensorStates[] = {
    {"film_takeup_encoder", "FilmTakeupEncoder: "},
    {"ribbon_takeup_encoder", "RibbonTakeupEncoder: "},
    {"ribbon_payout_encoder", "RibbonPayoutEncoder: "},
    {"door_open", "DoorOpen: "},
    {"printer_lock_sensor_open", "PrinterLockOpen: "},
    {"card_edge_blocked", "CardEdgeBlocked: "},
    {"tricolor_state", "TricolorState: "},
    {"head_cam_blocked", "HeadCamBlocked: "},
    {"film_stripe_1_blocked", "FilmStripe1Blocked: "},
    {"film_stripe_2_blocked", "FilmStripe2Blocked: "},
    {"card_feeder_blocked", "CardFeederBlocked: "},
    {"tricolor_error", "TricolorError: "},
    {"flipoptions_door_open", "FlipperDoorOpen: "},
    {"ribbon_drawer_open", "RibbonDoorOpen: "},
    {"flipper_card_blocked", "FlipperCardBlocked: "},
    {"flipper_rotation_blocked", "FlipperRotationBlocked: "},
    {"option_card_blocked", "OptionCardBlocked: "},
    {"option_mag_blocked", "OptionMagBlocked: "},
    {"option_cam_blocked", "OptionCamBlocked: "},
    {"card_exit_blocked", "CardExitBlocked: "},
};

constexpr LabelRow kSensorValues[] = {
    {"voltage_24", "Voltage24: "},
    {"voltage_ac", "VoltageAC: "},
    {"voltage_raw", "VoltageRaw: "},
    {"mag_track_1", "MagTrack1: "},
    {"mag_track_2", "MagTrack2: "},
    {"mag_track_3", "MagTrack3: "},
    {"print_head_temp", "PrintheadTemperature: "},
    {"mag_head_type", "MagHeadType: "},
    {"ribbon_bemf", "RibbonBEMF: "},
    {"tricolor_any", "TricolorAny: "},
    {"tricolor_red", "TricolorRed: "},
    {"tricolor_green", "TricolorGreen: "},
    {"tricolor_blue", "TricolorBlue: "},
    {"top_transfer_temp", "TopTransferTemperature: "},
    {"bot_transfer_temp", "BottomTransferTemperature: "},
    {"platen_temp128", "PlatenTemperature: ", from128ths},
};

constexpr LabelRow kWirelessStatus[] = {
    {"state", "State: "},
    {"ssid", "SSID: "},
    {"channel", "Channel: "},
    {"rssi", "ReceiveSignalStrength: "},
    {"snr", "SignalToNoiseRatio: "},
    {"nf", "NoiseFloor: "},
    {"security", "Security: "},
    {"crypto", "Crypto: "},
    {"rate", "Rate: "},
    {"link_lost", "LinkLost: "},
    {"in/octets", "BytesReceived: "},
    {"in/upkts", "UnicastPacketsReceived: "},
    {"in/nupkts", "NonUnicastPacketsReceived: "},
    {"in/discards", "DiscardedPacketsReceived: "},
    {"in/errors", "ReceiveErrors: "},
    {"out/octets", "BytesSent: "},
    {"out/upkts", "UnicastPacketsSent: "},
    {"out/nupkts", "NonUnicastPacketsSent: "},
    {"out/discards", "DiscardedPacketsSent: "},
    {"out/errors", "SendErrors: "},
};

constexpr LabelRow kRadioStatus[] = {
    {"mcasttxframe", "MulticastTXFrame: "},
    {"failed", "Failed: "},
    {"retry", "Retry: "},
    {"multiretry", "MultiRetry: "},
    {"framedup", "FrameDuplicate: "},
    {"rtssuccess", "RTSSuccess: "},
    {"rtsfailure", "RTSFailure: "},
    {"ackfailure", "ACKFailure: "},
    {"rxfrag", "RxFrag: "},
    {"mcastrxframe", "MulticastRxFrame: "},
    {"fcserror", "FrameCheckSeqError: "},
    {"txframe", "TxFrame: "},
    {"tx_success", "TxSuccessRate: "},
    {"tx_retry", "TxRetryRate: "},
    {"rx_success", "RxSuccessRate: "},
    {"rx_duplicate", "RxDuplicateRate: "},
    {"rts_success", "RTSSuccessRate: "},
};

constexpr LabelRow kLaminatorSensorStates[] = {
    {"laminator_entry_blocked", "EntryBlocked: "},
    {"laminator_staging_blocked", "StagingBlocked: "},
    {"laminator_exit_blocked", "ExitBlocked: "},
    {"laminator_door_open", "DoorOpen: "},
};

constexpr LabelRow kLaminatorSensorValues[] = {
    {"laminator_voltage_ac", "VoltageAC: "},
    {"laminator_top_media_raw", "TopMediaRaw: "},
    {"laminator_bottom_media_raw", "BottomMediaRaw: "},
    {"laminator_top_temp", "TopTemperature: "},
    {"laminator_bottom_temp", "BottomTemperature: "},
};

constexpr LabelRow kLaminatorUpTimes[] = {
    {"laminator_total_up_time", "TotalUpTime: "},
    {"laminator_top_bulb_on_time", "TopBulbOnTime: "},
    {"laminator_bottom_bulb_on_time", "BottomBulbOnTime: "},
};

constexpr LabelRow kJob[] = {
    {"action_id", "ActionID: ", withComma},
    {"uuid", "UUID: ", withComma},
    {"print_state", "Status: "},
};

void appendLines(Element section, std::span<const LabelRow> labels, Lines& lines) {
  std::vector<Row> rows;
  for (const LabelRow& row : labels) {
    const auto append = [&](std::string_view text) {
      lines.push_back(std::string(row.label) + row.format(text));
    };
    rows.push_back({row.path, onText(append)});
  }
  section.walk(rows);
}

Lines readLines(std::string_view reply, std::string_view path, std::span<const LabelRow> labels,
                Error& error) {
  return readAt<Lines>(reply, path, error,
                       [&](Element section, Lines& lines) { appendLines(section, labels, lines); });
}

}  // namespace

Lines parseSensorStates(std::string_view reply, Error& error) {
  return readLines(reply, "/get_sensor_status/sensor_states", kSensorStates, error);
}

Lines parseSensorValues(std::string_view reply, Error& error) {
  return readLines(reply, "/get_sensor_status/sensor_values", kSensorValues, error);
}

Lines parseWirelessStatus(std::string_view reply, Error& error) {
  return readLines(reply, "/get_wireless_status", kWirelessStatus, error);
}

Lines parseWirelessRadioStatus(std::string_view reply, Error& error) {
  return readLines(reply, "/get_wireless_radio_status", kRadioStatus, error);
}

Lines parseLaminatorSensorStates(std::string_view reply, Error& error) {
  return readLines(reply, "/get_sensor_status/laminator_sensor_states", kLaminatorSensorStates,
                   error);
}

Lines parseLaminatorSensorValues(std::string_view reply, Error& error) {
  return readLines(reply, "/get_sensor_status/laminator_sensor_values", kLaminatorSensorValues,
                   error);
}

Lines parseLaminatorUpTimes(std::string_view reply, Error& error) {
  return readLines(reply, "/get_laminator_up_times", kLaminatorUpTimes, error);
}

Lines parseJobList(std::string_view reply, Error& error) {
  return readAt<Lines>(reply, "/get_job_list", error, [](Element list, Lines& lines) {
    const auto readJob = [&](Element job) {
      Lines parts;
      appendLines(job, kJob, parts);
      std::string& line = lines.emplace_back();
      for (const std::string& part : parts) line += part;
    };
    list.walk({{"job", readJob}});
  });
}

}  // namespace tavrin::XMLParser
