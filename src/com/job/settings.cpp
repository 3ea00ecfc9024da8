// The Job's settings, most of which live in Configuration.txt.
#include "link/settings.h"

#include <fmt/core.h>

#include "com/job/job.h"
#include "core/file_utils.h"
#include "core/text.h"
#include "core/trace.h"

namespace tavrin {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// A number's valid range, and what is taken in place of one outside it. NaN lies outside.
template <class T>
struct Range {
  T min, max, fallback;

  bool holds(T value) const { return value >= min && value <= max; }
  T sanitize(T value) const { return holds(value) ? value : fallback; }
};

constexpr Range<LONG> kRetries{0, 20, 3};
constexpr Range<float> kBroadcastTimeout{0, 10, 2};
constexpr Range<LONG> kMaxDevices{1, 260, 260};
constexpr Range<float> kOpenTimeout{0, 120, 15};
constexpr Range<int> kEventLogLevel{NoEvents, ErrorAlarmEvents, ErrorEvents};

struct Broadcast {
  LONG retries = kRetries.fallback;
  float timeout = kBroadcastTimeout.fallback;
  LONG maxDevices = kMaxDevices.fallback;
};

// For what a caller has asked to be stored. The library's own writes go unchecked.
void requireWritten(bool written) {
  if (!written) {
    Call::fail(ErrorId::Unexpected, Severity::Retry, "Error writing Configuration.txt.");
  }
}

bool writeBroadcastValues(const Broadcast& values) {
  return FileUtils::writeSettings({{"BroadcastRetries", std::to_string(values.retries)},
                                   {"BroadcastTimeout", fmt::format("{:.2f}", values.timeout)},
                                   {"BroadcastMaxDevices", std::to_string(values.maxDevices)}});
}

// A file without the device count gets all three defaults, whatever it had for the other two.
Broadcast getBroadcastValues() try {
  const MutexLock lock(kFileAccessMutex);
  const Settings file = FileUtils::readSettings();
  if (const auto snmp = file.integer("SnmpEnabled")) TVQWinENETStream::setSnmpEnabled(*snmp != 0);

  const LONG maxDevices = file.integer("BroadcastMaxDevices").value_or(0);
  if (maxDevices == 0) {
    writeBroadcastValues({});
    return {};
  }
  return {kRetries.sanitize(file.integer("BroadcastRetries").value_or(0)),
          kBroadcastTimeout.sanitize(file.decimal("BroadcastTimeout").value_or(0)),
          kMaxDevices.sanitize(maxDevices)};
} catch (const Error&) {
  DebugTrace("CJob::getBroadcastValues - the file is locked, so the defaults hold\n");
  return {};
}

// Ports are 16-bit signed numbers in the type library. 0 stands for none.
short getTCPPort() {
  const std::vector<std::string> values = FileUtils::readSettings().values("TCPPort");
  return values.empty() ? short{0} : static_cast<short>(toInt(values.front()));
}

bool setTCPPort(short port) {
  return FileUtils::writeSettings(
      {{"TCPPort", std::to_string(port >= 1 ? port : kDefaultRawPort), KeyMatch::Anywhere}});
}

short getHttpPort() {
  return static_cast<short>(FileUtils::readSettings().integer("HttpPort").value_or(0));
}

bool setHttpPort(short port) {
  return port > 0 && FileUtils::writeSettings({{"HttpPort", std::to_string(port)}});
}

// These hold for the whole process, so the Job that was made last decides for all.
void applyLinkSettings(const Settings& file) {
  LinkSettings& link = linkSettings();
  link.maxPacketSize = file.integer("MaxPacketSize").value_or(kDefaultMaxPacketSize);
  link.port80Enabled = file.integer("Port80Enabled").value_or(1) != 0;
  link.commDelay = milliseconds(file.integer("CommDelay").value_or(10));
  link.snmpEnabled = file.integer("SnmpEnabled").value_or(0) != 0;
  TVQWinENETStream::setSnmpEnabled(link.snmpEnabled);
  link.spm = file.integer("SPM").value_or(0);
  link.readMagDataTimeout = milliseconds(file.integer("ReadMagDataTimeout").value_or(70'000));
  link.barcodeReadTimeout = milliseconds(file.integer("BarcodeReadTimeout").value_or(120'000));
}

void readTimeouts(const Settings& file, TVQWinUSBStream& usb, TVQWinENETStream& enet) {
  usb.setReadTimeout(seconds(file.integer("USBReadTimeout").value_or(10)));
  usb.setWriteTimeout(seconds(file.integer("USBWriteTimeout").value_or(10)));
  enet.setReadTimeout(seconds(file.integer("EthernetReadTimeout").value_or(20)));
  enet.setWriteTimeout(seconds(file.integer("EthernetWriteTimeout").value_or(15)));
  enet.setTimeoutSeconds(file.decimal("EthernetOpenTimeout").value_or(kOpenTimeout.fallback));
}

}  // namespace

// Until the file has been read, and if it can't be, the process has these rather than what the Job
// made before this one read.
void CJob::useBuiltInLinkSettings() noexcept { applyLinkSettings(Settings()); }

void CJob::readSettingsAtConstruction() {
  const Settings file = FileUtils::readSettings();
  applyLinkSettings(file);
  const std::int32_t port = file.integer("TCPPort").value_or(0);
  mTCPPort = port >= 1 ? static_cast<std::uint16_t>(port) : kDefaultRawPort;
  mOwnSession->enetStream.setPort(mTCPPort);
  getDiagnosticOptions();
  readTimeouts(file, mOwnSession->usbStream, mOwnSession->enetStream);
}

void CJob::getDiagnosticOptions() {
  if (!mLogLevelSetByUser) {
    const std::string value = FileUtils::readValueFromConfigFile("EventLogLevel");
    const int level = value.empty() ? kEventLogLevel.fallback : LOWORD(toInt(value));
    setEventLogLevel(static_cast<EventLogLevel>(kEventLogLevel.sanitize(level)));
  }
  mOwnSession->helpers.setLogAlarms(getEventLogLevel());
}

// Also completes the file, so that an administrator finds the keys there.
void CJob::readNetworkSettings() {
  const Broadcast broadcast = getBroadcastValues();
  mOwnSession->enetStream.setDiscoveryParameters(broadcast.retries, broadcast.timeout,
                                                 broadcast.maxDevices);
  const MutexLock lock(kFileAccessMutex);
  if (const short port = getHttpPort(); port > 0) {
    mHttpPort = port;
  } else {
    setHttpPort(mHttpPort);
  }
}

// The frame of the port properties, which lock the file and not the device.
template <class Body>
HRESULT CJob::onSettingsFile(const char* method, Body&& body) {
  return guarded(method, [&] {
    const MutexLock lock(kFileAccessMutex);
    if (!mOwnSession->isPrinterOpen()) Call::fail(ErrorId::DeviceNotOpen);
    body();
  });
}

HRESULT CJob::GetBroadcastConfiguration(LONG* retries, float* timeout, LONG* maxDevices) {
  return withLocks("GetBroadcastConfiguration", [&](Call&) {
    requireNonNull(retries, timeout, maxDevices);
    const Broadcast values = getBroadcastValues();
    *retries = values.retries;
    *timeout = values.timeout;
    *maxDevices = values.maxDevices;
  });
}

HRESULT CJob::SetBroadcastConfiguration(LONG retries, float timeout, LONG maxDevices) {
  return guarded("SetBroadcastConfiguration", [&] {
    requireArgument(kRetries.holds(retries), "Invalid 'retries' value, valid range is 0 to 20.");
    requireArgument(kBroadcastTimeout.holds(timeout),
                    "Invalid 'timeout' value, valid range is 0 to 10.");
    requireArgument(kMaxDevices.holds(maxDevices),
                    "Invalid value for 'maxDevices', valid range is 1 to 260.");
    requireWritten(writeBroadcastValues({retries, timeout, maxDevices}));
  });
}

HRESULT CJob::get_EthernetOpenTimeout(float* pVal) {
  return withLocks("GetEthernetOpenTimeout", [&](Call& call) {
    requireArgument(pVal != nullptr);
    *pVal = kOpenTimeout.sanitize(call.session.enetStream.getTimeoutSeconds());
  });
}

HRESULT CJob::put_EthernetOpenTimeout(float newVal) {
  return withLocks("SetEthernetOpenTimeout", [&](Call& call) {
    requireArgument(kOpenTimeout.holds(newVal),
                    "Invalid value for 'seconds', valid range is 0 to 120.");
    call.session.enetStream.setTimeoutSeconds(newVal);
  });
}

HRESULT CJob::get_ReadResponse(VARIANT_BOOL* pVal) {
  if (pVal != nullptr) *pVal = VARIANT_FALSE;
  return onPrinter("GetReadResponse", [&](Call& call) {
    requireArgument(pVal != nullptr);
    handOut(pVal, call.jobVars.readResponse);
  });
}

HRESULT CJob::put_ReadResponse(VARIANT_BOOL newVal) {
  return onPrinter("SetReadResponse",
                   [&](Call& call) { call.jobVars.readResponse = toBool(newVal); });
}

HRESULT CJob::get_HostTCPPort(short* pVal) {
  return onSettingsFile("GetHostTCPPort", [&] {
    requireArgument(pVal != nullptr);
    if (const short port = getTCPPort(); port != 0) {
      mHostTCPPort = port;
    } else {
      setTCPPort(mHostTCPPort);
    }
    *pVal = mHostTCPPort;
  });
}

HRESULT CJob::put_HostTCPPort(short newVal) {
  return onSettingsFile("SetHostTCPPort", [&] {
    const bool isUsable = newVal == 80 || newVal == 161 || (newVal >= 9000 && newVal <= 9999);
    const short port = isUsable ? newVal : short{kDefaultRawPort};
    requireWritten(setTCPPort(port));
    mHostTCPPort = port;
  });
}

HRESULT CJob::get_HttpPort(short* pVal) {
  return onSettingsFile("GetHttpPort", [&] {
    requireArgument(pVal != nullptr);
    if (const short port = getHttpPort(); port != 0) {
      mHttpPort = port;
    } else {
      setHttpPort(mHttpPort);
    }
    *pVal = mHttpPort;
  });
}

HRESULT CJob::put_HttpPort(short newVal) {
  return onSettingsFile("SetHttpPort", [&] {
    requireArgument(newVal >= 80);
    requireWritten(setHttpPort(newVal));
    mHttpPort = newVal;
    if (mOwnSession->configVars.isPrintFarm) linkSettings().httpPort = newVal;
  });
}

HRESULT CJob::get_EventLogLevel(EventLogTypeEnum* pVal) {
  return guarded("GetEventLogLevel", [&] {
    requireArgument(pVal != nullptr);
    handOut(pVal, getEventLogLevel());
  });
}

HRESULT CJob::put_EventLogLevel(EventLogTypeEnum newVal) {
  return guarded("SetEventLogLevel", [&] {
    requireArgument(kEventLogLevel.holds(newVal));
    mLogLevelSetByUser = true;
    setEventLogLevel(static_cast<EventLogLevel>(newVal));
    mOwnSession->helpers.setLogAlarms(getEventLogLevel());
  });
}

HRESULT CJob::get_NetworkIPVersion(IPVersionEnum* pVal) {
  return withLocks("GetNetworkIPVersion", [&](Call& call) {
    requireArgument(pVal != nullptr);
    handOut(pVal, call.session.enetStream.getIpVersion());
  });
}

HRESULT CJob::put_NetworkIPVersion(IPVersionEnum newVal) {
  return withLocks("SetNetworkIPVersion", [&](Call& call) {
    call.session.enetStream.setIpVersion(static_cast<IpVersion>(newVal));
    requireWritten(FileUtils::writeSettings(
        {{"IPVersion", std::to_string(static_cast<int>(newVal)), KeyMatch::Anywhere}}));
  });
}

}  // namespace tavrin
