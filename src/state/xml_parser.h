// One parser for each of the printer's reply documents.
//
// None throws. A failure goes into `error`, which is otherwise left alone: XmlParse for a text that
// isn't XML, XmlPathNotFound for a missing section, unless a comment says otherwise. A parser that
// fills a cache stores what the reply holds and leaves the rest, so the caller clears it first. In
// a result that is returned, whatever the reply lacks is 0 or empty.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.h"
#include "core/secret.h"
#include "documents/enums.h"
#include "state/capabilities_variables.h"
#include "state/configuration_variables.h"
#include "state/general_status.h"
#include "state/job_variables.h"
#include "state/setting.h"

namespace tavrin {

class XMLJobControl;

enum class EepromLock { Optional, Required };
enum class PowerSet { User, Manufacturing };

// How long a USB stream must at least wait, so that it doesn't give up before the printer does.
struct UsbTimeouts {
  std::optional<std::chrono::milliseconds> read;
  std::optional<std::chrono::milliseconds> write;
};

using PanelPowerLevels = PerPanel<std::uint8_t>;
using TransferTempOffsets = PerRoller<std::int32_t>;

// Empty where the reply lacks the offset.
struct EncoderOffsets {
  std::optional<std::int32_t> mag;
  std::optional<std::int32_t> smartCard;
};

struct ClockTime {
  std::uint8_t month = 0;
  std::uint8_t day = 0;
  std::int32_t year = 0;
  std::uint8_t hour = 0;
  std::uint8_t minute = 0;
};

struct NetworkParamsRecord {
  std::string macAddress;
  std::string ipAddress;
  std::string subnetMask;
  std::string gateway;
  bool dhcpEnabled = false;
};

struct RejectedCards {
  std::int32_t inRejectBin = 0;
  std::int32_t total = 0;
};

struct JobPrintState {
  std::string printState;
  std::optional<std::int32_t> errorCode;
};

// Which data a read job is expected to have brought back.
struct DataRequest {
  enum class Kind { Magnetic, Barcode };

  Kind kind = Kind::Magnetic;
  std::uint32_t trackMask = 0;  // bit 0 is track 1
  std::int32_t actionId = 0;
  std::int32_t wrongActionErrorId = ErrorId::Unexpected;
};

struct LaminatorInfo {
  std::optional<std::string> serialNumber;
  std::optional<std::string> firmwareVersion;
  std::optional<std::string> mediaVersion;
};

struct LaminatorCardCount {
  std::int32_t laminated = 0;
  std::int32_t processed = 0;
};

namespace XMLParser {

using Lines = std::vector<std::string>;

// The identity. Model flags are only ever raised.
void parsePrinterId(std::string_view reply, ConfigurationVariables& config, EepromLock eepromLock,
                    Error& error);
LaminatorInfo parseLaminatorInfo(std::string_view reply, Error& error);

// The configuration. The model flags must be known: they choose among the cleaning thresholds.
UsbTimeouts parseConfiguration(std::string_view reply, ConfigurationVariables& config,
                               Error& error);
void parseMfgConfiguration(std::string_view reply, ConfigurationVariables& config, Error& error);
void parseWirelessConfig(std::string_view reply, ConfigurationVariables& config, Error& error);

// Values of the configuration that are not cached.
EncoderOffsets parseEncoderOffsets(std::string_view reply, Error& error);
std::optional<std::int32_t> parseMifareEncoderOffset(std::string_view reply, Error& error);
ClockTime parseClock(std::string_view reply, Error& error);
PanelPowerLevels parsePowerAdjustments(std::string_view reply, PowerSet set, Error& error);
TransferTempOffsets parseTransferTempOffsets(std::string_view reply, Error& error);
std::int32_t parseHeadResistance(std::string_view reply, Error& error);
NetworkParamsRecord parseNetworkParams(std::string_view reply, Error& error);

// Tells the builder, too, which smart-card encoders are fitted.
void parseCapabilities(std::string_view reply, CapabilitiesVariables& capabilities,
                       XMLJobControl& jobControl, Error& error);

// Replaces the list of card types. A reply without one empties it, and is no failure.
void parseCardTypes(std::string_view reply, JobVariables& job, Error& error);

// From an AvailableCard's XML. Nothing for a card without a stripe, or of another coercivity.
std::optional<MagCoercivity> parseCardCoercivity(std::string_view cardXml, Error& error);

// A configuration document that holds only the card of that number, counted from 1. Empty, with no
// failure, if the reply has cards but not that one.
std::string buildCustomCardConfiguration(std::string_view reply, std::uint8_t cardNumber,
                                         Error& error);

// The media status. Each marks its part as read. Not every printer has film or laminates, so those
// two take neither a missing section nor a malformed reply for a failure.
void parseRibbonData(std::string_view reply, ConfigurationVariables& config, Error& error);
void parseFilmData(std::string_view reply, ConfigurationVariables& config, Error& error);
void parseLaminateData(std::string_view reply, ConfigurationVariables& config, Error& error);

GeneralStatus parseGeneralStatus(std::string_view reply, Error& error);

// A line "Label: value" for each element that is known and has content, in document order.
Lines parseSensorStates(std::string_view reply, Error& error);
Lines parseSensorValues(std::string_view reply, Error& error);
Lines parseWirelessStatus(std::string_view reply, Error& error);
Lines parseWirelessRadioStatus(std::string_view reply, Error& error);
Lines parseLaminatorSensorStates(std::string_view reply, Error& error);
Lines parseLaminatorSensorValues(std::string_view reply, Error& error);
Lines parseLaminatorUpTimes(std::string_view reply, Error& error);

// Whether a scan has found anything yet. A malformed reply has not.
bool hasAccessPoints(std::string_view reply);

// Counters. The two that come in pairs may be missing without a failure.
std::int32_t parseFreeMemory(std::string_view reply, MemoryType memory, Error& error);
std::int32_t parseTotalCardCount(std::string_view reply, Error& error);
std::int32_t parseCardsSinceCleaning(std::string_view reply, Error& error);
RejectedCards parseRejectedCards(std::string_view reply, Error& error);
LaminatorCardCount parseLaminatorCardCount(std::string_view reply, Error& error);

// Fills job.jobStatus. Returns the alarm that the laminator's state amounts to, or 0; an alarm in
// the response header goes before it.
std::uint32_t parseJobStatus(std::string_view reply, JobVariables& job, Error& error);
JobPrintState parseJobPrintState(std::string_view reply);
Lines parseJobList(std::string_view reply, Error& error);

// The requested tracks in order, or the barcode's symbology and then its data.
Lines parseGetData(std::string_view reply, const DataRequest& request, Error& error);

// The printer's file system. A directory without subdirectories or files is no failure.
Lines parseVolumeList(std::string_view reply, Error& error);
Lines parseDirectoryList(std::string_view reply, Error& error);
Lines parseFileList(std::string_view reply, Error& error);

// The nonce's hexadecimal digits.
std::string parseNonce(std::string_view reply, Error& error);

// A key's hexadecimal digits; empty, with no failure, if it is missing or the reply malformed.
SecretString parseHostAuthenticationKey(std::string_view reply, Error& error);
SecretString parseDataEncryptionKey(std::string_view reply, Error& error);
SecretString parsePrinterLockKey(std::string_view reply, Error& error);

// Fails with Encryption for a key of more than 64 bits, and for 0 and 1, which would make the
// session key known to everyone.
std::uint64_t parsePrinterInterimKey(std::string_view reply, Error& error);

}  // namespace XMLParser
}  // namespace tavrin
