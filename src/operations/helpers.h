// The printer operations that all COM classes share: queries, settings, checks, the secure channel.
//
// An operation that takes an Error reports in it and doesn't throw; checkForError then raises it.
// There is no lock here: callers hold the device mutexes. Some operations wait, and a caller may
// re-enter meanwhile; if it closes the printer, the rest of the operation fails with 65001.
#pragma once

#include <windows.h>

#include <oaidl.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.h"
#include "core/error_reporting.h"
#include "core/secret.h"
#include "documents/xml_config.h"
#include "documents/xml_job_control.h"
#include "link/printer/tvq_prn.h"
#include "operations/diffie_hellman.h"
#include "operations/random_source.h"
#include "platform/wait.h"
#include "state/xml_parser.h"

namespace tavrin {

// Room for the long replies: the configuration, the capabilities, a calibration table.
inline constexpr std::uint32_t kDocumentBufferSize = 81'920;

enum class Alarms { Ignore, Raise };
enum class Reread { No, Yes };
enum class FileMode : std::uint8_t { Create = 0, Append = 1 };

enum class SecureActionType : std::int32_t {
  SetSingleSided = 0,
  SetDoubleSided = 1,
  ResetSystemDefaults = 6,
  ResetPhysicalAddress = 7,
  ResetOem = 8,
  ResetPrinterSerialNumber = 9,
  ClearErrorLog = 10,
  ClearCardCleaningLog = 11,
  ClearServiceLog = 12,
  ResetCardCount = 13,
  ResetImpressionCount = 14,
  CancelPrinterPasskey = 15,
  ResetLaminatorSerialNumber = 16,
  ResetCardsLaminated = 17,
  LockPrinter = 18,
  UnlockPrinter = 19,
  ResetMediaAuthConfig = 20,
  UnlockEeprom = 21,
  ClearI2cErrorStats = 22,
  SetStackerInstalled = 23,
  ClearStackerInstalled = 24,
  SetTeeth16Installed = 25,
  ClearTeeth16Installed = 26,
};

struct DirectoryListing {
  XMLParser::Lines directories;
  XMLParser::Lines files;
};

// What the operations take from the machine that they run on.
struct HostFacilities {
  std::function<bool(std::chrono::milliseconds)> wait = &tavrin::wait;
  RandomSource random = systemRandom();
};

class Helpers final : public PrinterServices {
 public:
  using Lines = XMLParser::Lines;

  // All five must outlive the object.
  Helpers(JobVariables& jobVars, ConfigurationVariables& configVars, CapabilitiesVariables& capVars,
          XMLJobControl& xmlJobControl, XMLConfig& xmlConfig, HostFacilities host = {});

 private:
  // A printer that was set, and how many times a printer had been set or forgotten by then.
  struct Opening {
    TVQPrn* printer = nullptr;
    std::uint32_t number = 0;
  };

 public:
  // Where commands go from now on; before the first call they fail with 65001. Listing and opening
  // printers doesn't depend on it.
  void setTVQPrn(TVQPrn& printer) { mOpen = {&printer, mOpen.number + 1}; }
  // After Close: commands fail with 65001 until the next printer is set.
  void forgetTVQPrn() { mOpen = {nullptr, mOpen.number + 1}; }

  // While one lives, commands go to the printer that was set when it was made, and fail with 65001
  // once that has been forgotten, even if another is set by then: a caller may re-enter with Close
  // and Open during one of a call's waits. Pins nest, and each one ends before the one around it.
  class PrinterPin {
   public:
    explicit PrinterPin(Helpers& helpers);
    ~PrinterPin();
    PrinterPin(const PrinterPin&) = delete;
    PrinterPin& operator=(const PrinterPin&) = delete;

    // Null once the pinned printer has been forgotten.
    TVQPrn* printer() const;

   private:
    Helpers& mHelpers;
    std::optional<Opening> mOuter;
  };

  // Failures, alarms and reservations (helpers.cpp).

  static void checkForError(const TQXResponse& response, const Error& error,
                            Alarms alarms = Alarms::Ignore);
  void setLogAlarms(EventLogLevel level);
  // Writes a warning event in the running method's name, if alarms are logged.
  void reportAlarm(std::uint32_t alarmCode) const;

  // The token of whichever host has reserved the printer.
  std::optional<std::uint32_t> isDeviceInSession(TQXResponse& response, Error& error,
                                                 CloseComm closeComm = CloseComm::Yes);
  // Fails with 65018 if that is another host.
  void isDeviceInSession(Error& error, CloseComm closeComm = CloseComm::Yes);

  // Empty if the text needs a figure from the printer that can't be read.
  std::wstring getStatusMessageString(std::int32_t statusCode);

  void clearAllCachedInfo();
  void clearAllJobVariables();
  void clearAllConfigVariables();
  void clearAllCapabilitiesVariables();
  void clearAvailableCardsInfo();

  // Queries (queries.cpp). An empty reply gives 65007; a failed read leaves the cache as it was.

  // These fill the caches. To the first, an empty reply is no failure.
  void getDeviceInfo(TQXResponse& response, Error& error,
                     EepromLock eepromLock = EepromLock::Optional);
  void getConfigData(TQXResponse& response, Error& error);
  void getWirelessConfig(TQXResponse& response, Error& error);
  void getCapabilities(TQXResponse& response, Error& error, CloseComm closeComm = CloseComm::Yes);
  void getCardTypes(TQXResponse& response, Error& error, CloseComm closeComm = CloseComm::Yes);
  // Waits for a busy printer, up to a minute.
  void getMediaStatus(TQXResponse& response, Error& error, CloseComm closeComm = CloseComm::Yes);
  // Of the job whose action id is in the cached job status. A laminator fault becomes the alarm.
  void getJobStatus(TQXResponse& response, Error& error);
  // Caches the security flags and returns the alarm.
  std::int16_t getResponseHeader(TQXResponse& response, Error& error,
                                 CloseComm closeComm = CloseComm::Yes);

  // After a failed read the counters, from failed_fw_loads on, are -1.
  GeneralStatus getGeneralStatus(TQXResponse& response, Error& error);
  // After a failed read this gives the last status that was read.
  GeneralStatus getGeneralStatusRecord(TQXResponse& response, Error& error);
  const GeneralStatus& getCachedGeneralStatus() const { return mGeneralStatus; }

  std::string getStatus(StatusType type, TQXResponse& response, Error& error,
                        CloseComm closeComm = CloseComm::Yes);
  std::string getConfig(TQXResponse& response, Error& error);
  PanelPowerLevels getPanelPowerLevels(PowerSet set, TQXResponse& response, Error& error);
  EncoderOffsets getEncoderOffsets(TQXResponse& response, Error& error);
  std::optional<std::int32_t> getMifareEncoderOffset(TQXResponse& response, Error& error);
  ClockTime getClock(TQXResponse& response, Error& error);
  TransferTempOffsets getTransferTempOffsets(TQXResponse& response, Error& error);
  std::int32_t getHeadResistance(TQXResponse& response, Error& error);
  NetworkParamsRecord getNetworkParams(TQXResponse& response, Error& error);

  Lines getSensorStates(TQXResponse& response, Error& error);
  Lines getSensorValues(TQXResponse& response, Error& error);
  Lines getWirelessStatus(TQXResponse& response, Error& error);
  Lines getWirelessRadioStatus(TQXResponse& response, Error& error);
  Lines getJobList(TQXResponse& response, Error& error);
  // Polls until the list has an entry, or fails with 65026 after five seconds an iteration.
  std::string getWirelessAccessPoints(std::int32_t scanIterations, std::uint32_t bufferSize,
                                      TQXResponse& response, Error& error);

  // The printer's settings (settings.cpp). A value beyond the printer's limits gives 65008.

  // Drops what is staged in XMLConfig, whether or not the document arrives.
  void sendConfiguration(std::string_view document, Reread reread, TQXResponse& response,
                         Error& error);
  void setEncoderOffsets(std::optional<std::int32_t> mag, std::optional<std::int32_t> smartCard,
                         TQXResponse& response, Error& error);
  void setMifareEncoderOffset(std::int32_t offset, TQXResponse& response, Error& error);
  void setClock(const ClockTime& time, TQXResponse& response, Error& error);
  // Does nothing unless the configuration that was last read has a clock.
  void setCurrentTime(Error& error);
  static ClockTime getCurrentTime();

  // The next job against what the printer has (job_checks.cpp).

  static std::string_view printTypeToString(PrintType type);
  // Fails with 65025 if the ribbon can't print the type. Returns its name in lower case.
  std::string validatePrintType(PrintType type, Error& error);
  // Also gives the tracks the values that AAMVA and JIS prescribe. Reads nothing from the printer.
  void validateMagEncoderType(MagEncodingType type, Error& error);
  // The first reads the card types if none are cached; the second doesn't.
  void setCardType(std::int32_t type, Error& error, CloseComm closeComm = CloseComm::Yes);
  void setCardType(std::string_view name, Error& error);
  // These two throw the Error of a read that fails.
  bool isOverlayCompatibleWithLamination();
  void setDefaultCardDestination(CloseComm closeComm = CloseComm::Yes);

  // Wireless parameters (wireless.cpp).

  static bool validateWirelessCrypto(WirelessSecurityType security, WirelessCryptoType crypto);
  static bool validateBssid(std::wstring_view bssid);
  static bool validateWirelessKeyLength(const VARIANT& key, WirelessSecurityType security);
  // The WPA key as 64 hexadecimal digits.
  static SecretString calcWirelessKey(std::string_view passPhrase, std::string_view ssid,
                                      Error& error);

  // The printer's file system (file_transfer.cpp). A read that fails brings nothing; a write that
  // fails leaves the pieces that had arrived.

  // A path's length, counting its NUL, travels in one byte. Callers see to it that it fits.
  static constexpr std::size_t kMaxPathLength = 254;

  Lines getVolumeList(TQXResponse& response, Error& error);
  DirectoryListing getDirectoryList(std::string_view path, TQXResponse& response, Error& error);
  TVQPrn::Bytes getFile(std::string_view path, TQXResponse& response, Error& error);
  void putFile(TVQPrn::ByteView data, std::string_view path, FileMode mode, TQXResponse& response,
               Error& error);

  // Conversions (conversions.cpp).

  // Of two firmware versions such as "V6.01.04.18": 1 if `a` is the later, -1 if `b` is, else 0.
  static int compareVersions(std::string_view a, std::string_view b);
  static std::uint16_t packPanelParams(PanelDirection direction, PanelCount count,
                                       std::int32_t offset);
  // From hexadecimal digits, among which hyphens may stand. Nothing for more than 32 digits.
  static std::optional<Key> convertLockKey(std::string_view text);

  // The file that marks a device as in use (device_file.cpp).

  bool writeDeviceFile(std::string_view device, std::string_view value) override;
  // "[INVALID]" if there is none.
  static std::string readDeviceFile(std::string_view device);
  static std::string deviceFileName(std::string_view device);

  // The secure channel (secure_channel.cpp).

  // Writes the job document and returns it as it must be sent, going by the security flags that
  // were last read: fetches the keys if the printer needs them and none are held, and encrypts the
  // document and the layers as the job's settings ask. Layers are encrypted in place, so pass
  // SendLayers::Yes only for a job that sends them and then drops them, whatever comes of it.
  std::string encryptJobData(SendLayers layers, Error& error, CloseComm closeComm = CloseComm::Yes);
  // Fetches the printer's three keys with the pass phrase. A failure leaves those that are held.
  void initSecurityKeys(Error& error, CloseComm closeComm = CloseComm::Yes);
  // Changes a key in the printer, not the one that is held.
  void setPrinterKeys(SecurityKeyType type, std::string_view passPhrase, const Key& currentKey,
                      const Key& newKey, TQXResponse& response, Error& error);

  // Signed requests (secure_actions.cpp).

  HostAuthentication authenticateHost(TVQPrn& printer) override;
  // Leaves the header of the nonce's reply in the response.
  void specialPermissionSecAction(SecureActionType type, std::optional<std::int32_t> timeout,
                                  TQXResponse& response, Error& error);

  // The UHF encoder (uhf.cpp).

  static std::uint32_t rotateLeft(std::uint32_t value, std::uint32_t count);
  static std::uint32_t rotateRight(std::uint32_t value, std::uint32_t count);
  static std::uint32_t uhfChallengeAnswer(std::uint32_t challenge, std::uint32_t serialValue,
                                          std::uint32_t statusWord);
  void waitForUhfConnect(TQXResponse& response, Error& error);

 private:
  struct EncryptedRequest {
    std::vector<std::uint8_t> message;
    Key sessionKey;  // also that of the reply
  };

  void readPrinterIdentity(TVQPrn& printer, TQXResponse& response, Error& error) override;
  void readIdentity(TVQPrn& printer, CheckOpen checkOpen, EepromLock eepromLock,
                    TQXResponse& response, Error& error);
  std::string fetch(Error& error, const std::function<std::string(TVQPrn&)>& command);
  void readHeader(TQXResponse& response, Error& error, CloseComm closeComm);
  std::string cleaningMessage();
  void sendStaged(Reread reread, TQXResponse& response, Error& error);

  TVQPrn* usablePrinter() const;
  // These throw.
  TVQPrn& printer() const;
  void requireCapabilities(CloseComm closeComm);
  Key exchangeKeys(CloseComm closeComm);
  EncryptedRequest encryptRequest(std::string_view request, CloseComm closeComm);
  PrinterKeys getPrinterKeys(CloseComm closeComm);
  std::string encryptJob(SendLayers layers);
  Key signingKey(SecureActionType type);
  void refreshAfterAction();

  JobVariables& mJobVars;
  ConfigurationVariables& mConfigVars;
  CapabilitiesVariables& mCapVars;
  XMLJobControl& mXMLJobControl;
  XMLConfig& mXMLConfig;
  HostFacilities mHost;
  Opening mOpen;
  std::optional<Opening> mPinned;  // that of the innermost PrinterPin
  std::atomic<bool> mLogAlarms = false;
  TQXResponse mResponse;  // of the commands whose header no caller asks for
  CDiffieHellman mDiffieHellman;
  GeneralStatus mGeneralStatus;
};

}  // namespace tavrin
