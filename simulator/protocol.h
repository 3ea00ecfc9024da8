// The words of the TQX protocol as the printer knows them.
#pragma once

#include <cstdint>
#include <string>

#include "simulator/bytes.h"

namespace simulator {

// An HTTP request is only ever parsed into a GetStatus, and an SNMP request has no command header
// at all.
enum class Transport { Raw, Http, Usb, Snmp };

enum class Code : std::uint8_t {
  StartAction = 160,
  WriteData = 161,
  EndAction = 162,
  CancelAction = 163,
  DeviceControl = 164,
  GetCapabilities = 165,
  GetConfiguration = 166,
  SetConfiguration = 167,
  GetStatus = 168,
  SetServiceCode = 169,
  GetLog = 170,
  GetPrinterId = 171,
  Reset = 172,
  FileSystem = 173,
  NvmBackup = 174,
  ReserveDevice = 175,
  SecureAction = 176,
  GetSecureAction = 177,
  JobControl = 178,
  GetData = 179,
  TestPrint = 181,
  SetPrinterId = 183,
  SetCapabilities = 184,
  ClearError = 185,
  ReprintLast = 186,
  DisplayMessage = 187,
  KeyExchange = 188,
  GetNonce = 189,
  GetDisplayedMessage = 190,
  GetLaminatorResponse = 191,
  GetCalibrationTable = 192,
  GetSecureMemory = 193,
  SetSecureMemory = 194,
};

// The sub-commands of GetStatus.
enum StatusType : std::uint8_t {
  // Unlike Code, this enumeration is unscoped, so its values go into Header::subCommand without a
  // cast.
  kHeaderOnly = 0,
  kJobStatus = 2,
  kJobList = 3,
  kFreeRam = 4,
  kFreeFlash = 5,
  kMediaStatus = 6,
  kSensors = 7,
  kCardCounts = 8,
  kGeneralStatus = 10,
  // From here on, the types have no HTTP resource.
  kLaminatorUpTimes = 11,
  kWirelessStatus = 12,
  kRadioStatus = 13,
  kAccessPoints = 14,
  kI2cErrors = 15,
};

// Why the printer refuses a command. A handler throws it.
enum class Refusal : std::uint16_t {
  InvalidJobCommand = 1001,
  JobXmlParseError = 1003,
  JobAlreadyOpen = 1004,
  CopiesOutOfRange = 1007,
  JobSignatureMissing = 1008,
  NoJobXml = 1009,
  NoJobType = 1010,
  UnknownJobType = 1011,
  DecryptionError = 1012,
  NoMagneticEncoder = 1013,
  NoBarcodeReader = 1014,
  IncompleteImageData = 2008,
  // An injected FaultKind::Busy refuses with this number too.
  Busy = 3002,
  InvalidCommand = 3003,
  InvalidSubCommand = 3004,
  InvalidParameter1 = 3005,
  InvalidParameter2 = 3006,
  InvalidParameter3 = 3007,
  // The default code of an injected fault.
  ProcessingError = 3008,
  ResponseTooLarge = 3009,
  LessDataThanAnnounced = 3012,
  MoreDataThanAnnounced = 3013,
  OutOfSync = 3014,
  NoStartAction = 3017,
  ActionAlreadyStarted = 3018,
  JobDataError = 3019,
  XmlParseError = 3021,
  InvalidPayloadLength = 3022,
  HmacMissing = 3023,
  InvalidPayloadContent = 3024,
  ReservationFailed = 3025,
  ActionIdNotFound = 13003,
  JobTooLarge = 13004,
  InvalidPassKey = 16001,
  InvalidCryptoKey = 16002,
  AuthenticationFailed = 16003,
  InvalidPrinterData = 16004,
  InvalidHmac = 16005,
  UnsupportedAction = 16006,
  MissingLaminator = 17001,
};

// Throws the bare enumeration value, which is no std::exception, so whoever runs a handler has to
// catch Refusal itself.
inline void require(bool condition, Refusal otherwise) {
  if (!condition) throw Refusal{otherwise};
}

// The fields of a command header, less its signature and the payload's length.
struct Header {
  // Left at 0, it matches none of the codes above.
  Code code{};
  std::uint8_t subCommand = 0;  // byte 5
  std::uint8_t parameter2 = 0;  // byte 6
  std::uint8_t parameter3 = 0;  // byte 7
  // For GetStatus, the size of the host's buffer; a request over HTTP, which can't state one, gets
  // the largest value.
  std::uint32_t word = 0;

  // Types derived from Header inherit this and add nothing to it: two Requests with equal headers
  // but different payloads compare equal.
  bool operator==(const Header&) const = default;
};

// One packet.
struct Request : Header {
  // Only a view, so the bytes must outlive the request. What is to be kept needs a copy, such as
  // the Bytes in Command.
  ByteView payload;
};

struct Reply {
  // No Refusal has the value 0, so an untouched field can't be taken for one.
  std::uint16_t error = 0;
  std::uint16_t alarm = 0;
  std::uint8_t flags = 0;
  // The HTTP head carries neither this nor the status byte or action id.
  std::uint8_t moreFlags = 0;
  std::uint8_t statusByte = 0;
  std::uint32_t reservationToken = 0;
  std::uint32_t actionId = 0;
  std::string data;
};

// What a command's handler works with; see dispatch.h.
struct Exchange;
struct State;

}  // namespace simulator
