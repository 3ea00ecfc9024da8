// The numbers that the printer knows its commands, and their variants, by.
#pragma once

#include <cstdint>

namespace tavrin {

enum class CommandCode : std::uint8_t {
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
  ResetPrinter = 172,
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
  GetLamNdcResponse = 191,
  GetCalLutData = 192,
  GetNvmemData = 193,
  SetNvmemData = 194,
};

enum class StatusType : std::uint8_t {
  Header = 0,
  Job = 2,
  JobList = 3,
  FreeRam = 4,
  FreeFlash = 5,
  Media = 6,
  Sensors = 7,
  CardCount = 8,
  General = 10,
  LaminatorUpTimes = 11,
  Wireless = 12,
  WirelessRadio = 13,
  AccessPoints = 14,
  I2cErrors = 15,
  UhfConnection = 16,
};

enum class ReportType : std::uint8_t { Capabilities = 0, Media = 1 };

enum class CancelType : std::uint8_t { ById = 1, WithoutId = 2 };

enum class JobAction : std::uint8_t {
  Resume = 1,
  AbortAndReject = 2,
  ReturnCardToFeeder = 3,
  Retry = 4,
  EjectCard = 5,
  Abort = 8,
  RejectCard = 9,
  EjectCardBack = 10,
  ResumeFromStandby = 16,
  RetryContact = 32,
  RetryContactless = 64,
};

enum class ReservationType : std::uint8_t { Release = 0, Immediate = 1, Pending = 2 };

enum class BackupType : std::uint8_t { Save = 1, Read = 3 };

enum class NonceKind : std::uint8_t { HostAuthentication = 0, SecureAction = 1 };

enum class SecureActionKind : std::uint8_t { SetKeys = 0, SpecialPermission = 1 };

enum class FileOperation : std::uint8_t {
  ListDirectory = 0,
  Read = 1,
  Write = 2,
  Delete = 3,
  ListVolumes = 4,
};

// Whether the printer answers each packet of a write-data command.
enum class ResponseMode : std::uint8_t { None = 0, EveryPacket = 1 };

enum class JobType : std::uint16_t { Card = 1, CalibrationTable = 3, Firmware = 5 };

// The number that reads as these four characters on the wire.
consteval std::uint32_t fourCharacters(const char (&text)[5]) {
  return static_cast<std::uint32_t>(text[0] | text[1] << 8 | text[2] << 16 | text[3] << 24);
}

enum class JobCommand : std::uint32_t {
  Unknown = 0,
  BeginJob = fourCharacters("BGJB"),
  EndJob = fourCharacters("ENJB"),
  Bitmap = fourCharacters("BTMP"),
  RedPlane = fourCharacters("REDP"),
  GreenPlane = fourCharacters("GRNP"),
  BluePlane = fourCharacters("BLUP"),
  GrayPlane = fourCharacters("GRYP"),
  MonoPlane = fourCharacters("MONP"),
  Template = fourCharacters("TMPL"),
  Font = fourCharacters("FONT"),
  CalibrationTable = fourCharacters("CALT"),
  UpgradeFirmware = fourCharacters("UPGR"),
};

}  // namespace tavrin
