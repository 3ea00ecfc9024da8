// The printer object: finds and opens a printer on one transport, and offers its commands.
//
// Its users hold the device mutexes. Only isOpen, cancelIo, the connection state and the static
// members may be used without them.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.h"
#include "core/secret.h"
#include "link/printer/graphics_layer_data.h"
#include "link/printer/printer_services.h"
#include "link/protocol/job_data.h"
#include "link/protocol/tqx_base.h"
#include "link/stream/device_io_stream.h"

namespace tavrin {

struct ConfigurationVariables;
struct JobVariables;

// A key that was never set is all zeros.
struct PrinterKeys {
  Key hostAuthentication;
  Key dataEncryption;
  Key printerLock;
};

enum class CheckOpen { No, Yes };
enum class ClearLog { No, Yes };
enum class TestPrintSides { Single, Dual };
enum class SendLayers { No, Yes };

// Whether the lower-case model text is that of a printer that the library drives.
bool isSupportedDeviceName(std::string_view name);

class TVQPrn {
 public:
  using Bytes = std::vector<std::uint8_t>;
  using ByteView = std::span<const std::uint8_t>;

  // All four must outlive the object, whose destructor closes the printer.
  TVQPrn(DeviceIOStream& stream, ConfigurationVariables& configVars, JobVariables& jobVars,
         PrinterServices& services);
  TVQPrn(const TVQPrn&) = delete;
  TVQPrn& operator=(const TVQPrn&) = delete;
  ~TVQPrn();

  // The names of the printers in reach: "serial" over USB, "serial, address:port" over Ethernet,
  // where an IPv6 address without a zone is in brackets.
  // A printer that is open on the network stays as it is, with its identity and its lock name.
  // Throws Error 65002 if this object is open over USB.
  std::vector<std::string> enumeratePrinters();
  // The paths or addresses that the last listing or open came across, supported or not.
  const std::vector<std::string>& getDiscoveredDevices() const { return mDiscoveredDevices; }

  // Over USB the name is a serial number. Over Ethernet the printer is the one at the stream's host
  // and port, and the name is "host_port" or its serial number. Fills the cached identity. Throws
  // Error: 65002 if open already, 65003 if the printer isn't found.
  void open(std::string_view name);
  // Closes the object if its USB device has gone.
  bool isOpen();
  // The keys, the reservation token, the layers and the active printer name stay.
  void close() noexcept;
  // Ends the connection that commands sent with CloseComm::No have left open.
  void closeIfENET();

  // The serial number of the open printer.
  std::string getPrinterName() const;

  // What the printer mutex is named after. There is one for the whole process.
  static std::string getActivePrinterName();
  static void setActivePrinterName(std::string name);

  InterfaceType getInterfaceType() const { return mStream.getInterfaceType(); }
  ConnectionState getConnectionState() const { return mStream.getConnectionState(); }
  void setConnectionState(ConnectionState state) { mStream.setConnectionState(state); }
  std::chrono::milliseconds getReadTimeout() const { return mStream.getReadTimeout(); }
  void setReadTimeout(std::chrono::milliseconds timeout) { mStream.setReadTimeout(timeout); }
  std::chrono::milliseconds getWriteTimeout() const { return mStream.getWriteTimeout(); }
  void setWriteTimeout(std::chrono::milliseconds timeout) { mStream.setWriteTimeout(timeout); }
  void cancelIo() { mStream.cancelIo(); }
  void discoverDeviceUri(std::string_view serialNumber) { mStream.discoverDeviceUri(serialNumber); }

  std::uint32_t getReservationToken() const { return mReservationToken; }
  void setReservationToken(std::uint32_t token) { mReservationToken = token; }

  PrinterKeys& keys() { return mKeys; }

  // The layers of the job that is being built. Sending a job leaves them in place.
  std::vector<GraphicsLayerData>& graphicsLayers() { return mGraphicsLayers; }
  std::size_t getGraphicsCount() const { return mGraphicsLayers.size(); }
  void cleanUpGraphicsDataStruct();
  // An empty buffer for an image of this size, with the memory of an earlier one if that suits.
  std::vector<std::uint8_t> takeImageBuffer(std::size_t size);

  // Sends a whole job, whose data is its document or a firmware image, and returns its action id.
  // Every failure is in the error. Either way the job settings are reset afterwards.
  std::uint32_t sendJob(JobType type, ByteView data, SendLayers layers, TQXResponse& response,
                        Error& error, CloseComm closeComm = CloseComm::Yes);

  // The commands. Each clears the response and the error and then fills them; on a closed object it
  // only sets 65001. Reply data that is longer than bufferSize gives 65012.

  // The steps of sendJob. Only startAction throws, when the host's authentication does.
  void startAction(std::uint32_t jobSize, TQXResponse& response, Error& error);
  void writeData(ByteView data, ResponseMode mode, TQXResponse& response, Error& error);
  void sendJobData(const JobData& data, ResponseMode mode, TQXResponse& response, Error& error);
  void endAction(TQXResponse& response, Error& error, CloseComm closeComm = CloseComm::Yes);

  // Job control.
  void cancelAction(std::uint32_t actionId, CancelType type, TQXResponse& response, Error& error);
  void jobCntrl(JobAction action, TQXResponse& response, Error& error);
  void reprint(std::uint8_t copies, TQXResponse& response, Error& error);
  void testPrint(std::uint8_t image, std::uint16_t copies, TestPrintSides sides,
                 TQXResponse& response, Error& error);
  void clearError(TQXResponse& response, Error& error);
  void reset(std::uint8_t level, TQXResponse& response, Error& error);
  void deviceReservation(std::uint32_t token, ReservationType type, TQXResponse& response,
                         Error& error);

  // Documents from the printer. An action id of 0 or less stands for none.
  std::string getStatus(std::int32_t actionId, StatusType type, std::uint32_t bufferSize,
                        TQXResponse& response, Error& error, CloseComm closeComm = CloseComm::Yes);
  // Sends nothing, and keeps the error, if that is set already.
  std::string getPrinterID(std::uint32_t bufferSize, TQXResponse& response, Error& error,
                           CheckOpen checkOpen = CheckOpen::Yes);
  std::string getCapabilities(ReportType type, std::uint32_t bufferSize, TQXResponse& response,
                              Error& error, CloseComm closeComm = CloseComm::Yes);
  std::string getConfiguration(std::uint32_t bufferSize, TQXResponse& response, Error& error);
  std::string getData(std::uint8_t source, std::uint32_t bufferSize, TQXResponse& response,
                      Error& error, CloseComm closeComm = CloseComm::Yes);
  std::string getLog(std::uint8_t log, ClearLog clear, std::uint32_t bufferSize,
                     TQXResponse& response, Error& error);
  std::string getDisplayedMessage(std::uint32_t bufferSize, TQXResponse& response, Error& error);
  std::string getLamNdcResponse(std::uint32_t bufferSize, TQXResponse& response, Error& error);
  std::string getCalLUTData(std::uint8_t lutType, std::uint32_t bufferSize, TQXResponse& response,
                            Error& error, CloseComm closeComm = CloseComm::Yes);
  Bytes getInputBufferSize(TQXResponse& response, Error& error);

  // Documents to the printer. An empty one is not sent, and gives 65535.
  void setConfiguration(std::string_view document, TQXResponse& response, Error& error);
  void setCapabilities(std::string_view document, TQXResponse& response, Error& error);
  void setPrinterID(std::string_view document, TQXResponse& response, Error& error);
  void setServiceCode(std::string_view document, TQXResponse& response, Error& error);
  void deviceControl(std::string_view document, TQXResponse& response, Error& error);
  void displayMessage(std::string_view document, TQXResponse& response, Error& error);

  // The non-volatile memory. Only BackupType::Read takes reply data.
  Bytes nvmBackup(BackupType type, std::uint32_t bufferSize, TQXResponse& response, Error& error);
  Bytes getNVMEMData(std::uint32_t bufferSize, TQXResponse& response, Error& error);
  void setNVMEMData(ByteView data, TQXResponse& response, Error& error);

  // The secure channel.
  std::string getNONCE(NonceKind kind, std::uint32_t bufferSize, TQXResponse& response,
                       Error& error);
  std::string keyExchange(std::string_view document, std::uint32_t bufferSize,
                          TQXResponse& response, Error& error,
                          CloseComm closeComm = CloseComm::Yes);
  void secureAction(SecureActionKind kind, ByteView request, TQXResponse& response, Error& error);
  Bytes getSecureAction(ByteView request, TQXResponse& response, Error& error,
                        CloseComm closeComm = CloseComm::Yes);

  // The file system. Paths are given without a NUL. A reply that comes with error 3009 is good, and
  // more follows it at a higher offset.
  std::string getVolumeList(std::uint32_t offset, std::uint32_t bufferSize, TQXResponse& response,
                            Error& error, CloseComm closeComm = CloseComm::Yes);
  std::string getDirectoryList(std::string_view path, std::uint32_t offset,
                               std::uint32_t bufferSize, TQXResponse& response, Error& error,
                               CloseComm closeComm = CloseComm::Yes);
  Bytes readFile(std::string_view path, std::uint32_t offset, std::uint32_t bufferSize,
                 TQXResponse& response, Error& error, CloseComm closeComm = CloseComm::Yes);
  void writeFile(std::string_view path, ByteView data, std::uint8_t writeMode,
                 TQXResponse& response, Error& error, CloseComm closeComm = CloseComm::Yes);
  void deleteFile(std::string_view path, TQXResponse& response, Error& error);

 private:
  enum class Purpose { List, Open };

  bool isEthernet() const { return getInterfaceType() == InterfaceType::Ethernet; }
  std::string deviceMutexKey(std::string_view device) const;
  static bool isAnyOpen();
  void closeLocked() noexcept;

  // In enumeration.cpp.
  std::vector<DeviceAddress> collectDevices(Purpose purpose);
  std::vector<std::string> search(Purpose purpose, std::string_view sought = {});
  bool readUsbIdentity(const DeviceAddress& address, Purpose purpose);
  void readNetworkIdentity(std::string_view address, std::uint16_t snmpPort);
  std::optional<std::string> addPrinter(const DeviceAddress& address);

  // In job.cpp.
  std::vector<JobData> layOutJob(JobType type, ByteView document, SendLayers layers) const;
  void abandonAction();

  // In commands.cpp.
  bool requireOpen(Error& error);
  Bytes send(const Command& command, TQXResponse& response, Error& error);
  void sendDocument(CommandCode code, std::string_view document, TQXResponse& response,
                    Error& error);
  std::string query(const Command& command, TQXResponse& response, Error& error);

  DeviceIOStream& mStream;
  ConfigurationVariables& mConfigVars;
  JobVariables& mJobVars;
  PrinterServices& mServices;
  TQXBase mPrinterTQX;

  // Any thread may ask isOpen, which can close.
  mutable std::mutex mOpenMutex;
  bool mIsOpen = false;
  std::string mPrinter;
  std::string mDevice;

  // From serial numbers to device strings: a path, or "address_port".
  std::map<std::string, std::string, std::less<>> mDeviceMap;
  std::vector<std::string> mDiscoveredDevices;

  std::vector<GraphicsLayerData> mGraphicsLayers;
  std::vector<std::uint8_t> mSpareImage;  // empty, and kept for its capacity
  PrinterKeys mKeys;
  std::uint32_t mReservationToken = 0;
};

}  // namespace tavrin
