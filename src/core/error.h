#pragma once

#include <cstdint>
#include <exception>
#include <source_location>
#include <string>
#include <string_view>

namespace tavrin {

// The library's own error ids, and those of the printer's that the library acts on. Every other
// printer code passes through as a plain number. The texts are in interface/messages.mc.
namespace ErrorId {
enum : std::int32_t {
  None = 0,

  InvalidCommand = 1001,
  NoMagEncoder = 1013,
  PrinterBusy = 3002,
  ResponseTooLarge = 3009,
  DoorOpen = 7008,
  MissingLaminator = 17001,

  DeviceNotOpen = 65001,
  DeviceAlreadyOpen = 65002,
  DeviceNotAvailable = 65003,
  DeviceNotResponding = 65004,
  BadSignature = 65005,
  BadCommandEcho = 65006,
  InsufficientData = 65007,
  InvalidArgument = 65008,
  XmlPathNotFound = 65009,
  XmlParse = 65010,
  EmptyData = 65011,
  BufferOverflow = 65012,
  NoSmartCardEncoder = 65013,
  Encryption = 65014,
  JobStatus = 65015,
  NoDualSidedPrinting = 65016,
  NoExclusiveAccess = 65017,
  DeviceInSession = 65018,
  InvalidDevice = 65019,
  KeyRequired = 65020,
  OutOfMemory = 65021,
  NoWiFi = 65024,
  InvalidMedia = 65025,
  TimedOut = 65026,
  NotSupported = 65028,
  NoBarcodeReader = 65029,
  Unexpected = 65535,
};
}  // namespace ErrorId

enum class Severity : std::int32_t {
  Retry = 0,  // a bad argument or bad data
  User = 1,   // a printer alarm
  Fatal = 2,  // the link, the protocol, a lock or the printer itself
};

// The library's one exception type. The layers that talk to the printer fill one that their caller
// passes in; everything else throws it.
class Error : public std::exception {
 public:
  struct Place {
    std::string_view file;
    std::int32_t line = 0;
  };

  Error() = default;

  // An empty description stands for the message-table text of the id.
  Error(std::string_view component, std::int32_t id, Severity severity = Severity::Fatal,
        std::string description = {}, std::source_location where = std::source_location::current());

  void set(std::string_view component, std::int32_t id, Severity severity = Severity::Fatal,
           std::string description = {},
           std::source_location where = std::source_location::current());
  void reset() { *this = Error(); }

  const char* what() const noexcept override { return "Error"; }

  bool isError() const { return mId != ErrorId::None; }
  bool isOk() const { return mId == ErrorId::None; }
  std::int32_t getID() const { return mId; }
  Severity getSeverity() const { return mSeverity; }
  std::string_view getSeverityName() const;
  const std::string& getComponent() const { return mComponent; }
  const std::string& getDescription() const { return mDescription; }

  // Where the error was first set, and where last.
  Place getOrigin() const { return mOrigin; }
  Place getPlace() const { return mPlace; }

  // The same failure, however it is described and wherever it was raised.
  bool operator==(const Error& other) const;

 private:
  Place mPlace;
  Place mOrigin;
  std::string mComponent;
  std::int32_t mId = ErrorId::None;
  Severity mSeverity = Severity::Fatal;
  std::string mDescription;
};

}  // namespace tavrin
