// The Job object, the only one that a caller creates. Its members are in one file for each topic.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "com/job/device_name.h"
#include "com/job/workers.h"
#include "com/printer_object.h"

namespace tavrin {

class CJob final : public PrinterObject<IJob> {
 public:
  CJob();

  // job.cpp
  STDMETHODIMP get_Device(IDevice** pVal) override;
  STDMETHODIMP get_JobControl(IJobControl** pVal) override;
  STDMETHODIMP get_Laminator(ILaminator** pVal) override;
  STDMETHODIMP get_Utilities(IUtilities** pVal) override;
  STDMETHODIMP get_FileSystem(IFileSystem** pVal) override;

  // connection.cpp
  STDMETHODIMP GetPrinters(ConnectionTypeEnum conType, VARIANT* printerList) override;
  STDMETHODIMP Open(BSTR deviceName, short* alarmCode) override;
  STDMETHODIMP Close() override;
  STDMETHODIMP get_IsOpen(VARIANT_BOOL* pVal) override;
  STDMETHODIMP GetDriverName(BSTR deviceName, BSTR* driverName) override;

  // reservation.cpp
  STDMETHODIMP ReserveDevice(ReservationTypeEnum reservationType, LONG* reservationToken,
                             short* alarmCode) override;
  STDMETHODIMP GetReservationStatus(LONG reservationToken, VARIANT_BOOL* sessionGranted,
                                    short* alarmCode) override;
  STDMETHODIMP IsDeviceInSession(LONG* reservationToken, VARIANT_BOOL* pVal) override;
  STDMETHODIMP ReleaseDevice(LONG reservationToken, short* alarmCode) override;

  // layers.cpp
  STDMETHODIMP BuildGraphicsLayers(SideEnum side, PrintTypeEnum printType, LONG xOffset,
                                   LONG yOffset, LONG imgOpacity, LONG fillColor,
                                   GraphicTypeEnum graphicType, VARIANT graphicData) override;
  STDMETHODIMP BuildGraphicsLayersEx(SideEnum side, PrintTypeEnum printType, LONG xOffset,
                                     LONG yOffset, LONG imgOpacity, LONG fillColor,
                                     PanelDirectionEnum direction, PanelCountEnum panelCount,
                                     LONG panelOffset, VARIANT_BOOL overprint,
                                     GraphicTypeEnum graphicType, VARIANT graphicData) override;
  STDMETHODIMP ClearGraphicsLayers() override;

  // printing.cpp
  STDMETHODIMP PrintGraphicsLayers(LONG copies, LONG* actionID, short* alarmCode) override;
  STDMETHODIMP PrintGraphicsLayersWithMagData(LONG copies, BSTR track1, BSTR track2, BSTR track3,
                                              LONG* actionID, short* alarmCode) override;
  STDMETHODIMP MagDataOnly(LONG copies, BSTR track1, BSTR track2, BSTR track3, LONG* actionID,
                           short* alarmCode) override;
  STDMETHODIMP SmartCardDataOnly(LONG copies, LONG* actionID, short* alarmCode) override;
  STDMETHODIMP TestPrint(unsigned char testImage, LONG copies, VARIANT_BOOL doubleSided,
                         LONG* actionID, short* alarmCode) override;

  // reading.cpp
  STDMETHODIMP ReadMagData(DataSourceEnum tracksToRead, BSTR* track1Data, BSTR* track2Data,
                           BSTR* track3Data, LONG* actionID, short* alarmCode) override;
  STDMETHODIMP ReadBarcodeData(BSTR* barcodeType, BSTR* barcodeData, LONG* actionID,
                               short* alarmCode) override;

  // status.cpp
  STDMETHODIMP GetJobStatus(LONG actionID, BSTR* uuidJob, BSTR* printingStatus, BSTR* cardPosition,
                            LONG* errorCode, LONG* copiesCompleted, LONG* copiesRequested,
                            BSTR* magStatus, BSTR* contactStatus, BSTR* contactlessStatus,
                            short* alarmCode) override;
  STDMETHODIMP GetJobStatusEx(LONG actionID, BSTR* uuidJob, VARIANT_BOOL* readyForNextJob,
                              BSTR* printingStatus, BSTR* cardPosition, LONG* errorCode,
                              LONG* copiesCompleted, LONG* copiesRequested, BSTR* magStatus,
                              BSTR* contactStatus, BSTR* contactlessStatus,
                              short* alarmCode) override;
  STDMETHODIMP GetJobList(VARIANT* jobList, short* alarmCode) override;

  // control.cpp
  STDMETHODIMP Reset(ResetTypeEnum resetType, short* alarmCode) override;
  STDMETHODIMP ClearError(short* alarmCode) override;
  STDMETHODIMP JobReprint(LONG copies, short* alarmCode) override;
  STDMETHODIMP JobAbort(VARIANT_BOOL cardReject, short* alarmCode) override;
  STDMETHODIMP JobResume(short* alarmCode) override;
  STDMETHODIMP JobRetry(short* alarmCode) override;
  STDMETHODIMP SmartCardRetry(SmartCardTypeEnum scType, short* alarmCode) override;
  STDMETHODIMP JobCancel(LONG actionID, short* alarmCode) override;
  STDMETHODIMP EjectCard(short* alarmCode) override;
  STDMETHODIMP EjectCardBack(short* alarmCode) override;
  STDMETHODIMP RejectCard(short* alarmCode) override;
  STDMETHODIMP ReturnCardToFeeder(short* alarmCode) override;
  STDMETHODIMP PositionCard(LONG* actionID, short* alarmCode) override;

  // settings.cpp
  STDMETHODIMP GetBroadcastConfiguration(LONG* retries, float* timeout, LONG* maxDevices) override;
  STDMETHODIMP SetBroadcastConfiguration(LONG retries, float timeout, LONG maxDevices) override;
  STDMETHODIMP get_EthernetOpenTimeout(float* pVal) override;
  STDMETHODIMP put_EthernetOpenTimeout(float newVal) override;
  STDMETHODIMP get_ReadResponse(VARIANT_BOOL* pVal) override;
  STDMETHODIMP put_ReadResponse(VARIANT_BOOL newVal) override;
  STDMETHODIMP get_HostTCPPort(short* pVal) override;
  STDMETHODIMP put_HostTCPPort(short newVal) override;
  STDMETHODIMP get_HttpPort(short* pVal) override;
  STDMETHODIMP put_HttpPort(short newVal) override;
  STDMETHODIMP get_EventLogLevel(EventLogTypeEnum* pVal) override;
  STDMETHODIMP put_EventLogLevel(EventLogTypeEnum newVal) override;
  STDMETHODIMP get_NetworkIPVersion(IPVersionEnum* pVal) override;
  STDMETHODIMP put_NetworkIPVersion(IPVersionEnum newVal) override;

  // version.cpp
  STDMETHODIMP GetSDKVersion(unsigned char* major, unsigned char* minor, unsigned char* build,
                             unsigned char* revision) override;
  STDMETHODIMP GetSDKProductVersion(BSTR* productVersion) override;

  // settings_file.cpp
  STDMETHODIMP LoadJobConfigFile(BSTR configFilePath) override;

 private:
  enum class Polls { Continue, Pause };

  // job.cpp
  void FinalConstruct() noexcept override;
  void FinalRelease() noexcept override;
  template <class Interface>
  HRESULT handOutObject(const char* method, const ComPtr<Interface>& object, Interface** out);

  // connection.cpp
  DeviceName validateDeviceName(std::string name);
  void openPrinter(const std::string& name, short* alarmCode);
  void connect(const std::string& name, short* alarmCode);
  void readOpenedPrinter(Call& call);
  void closePrinter();
  void abandonOpen() noexcept;
  void dropUsbPrinter() noexcept;
  Workers::Owner reconnectionSteps();

  // layers.cpp
  HRESULT buildLayer(const char* method, GraphicsLayerData layer, const VARIANT& graphicData,
                     Polls polls);
  // Frees the layers of the printer, or of both printers when it is null.
  void clearLayers(TVQPrn* printer);

  // printing.cpp. The frame of the members that send a card job and then drop the layers.
  HRESULT runJob(const char* method, LONG* actionID, short* alarmCode, Polls polls,
                 const std::function<void(Call&)>& body);

  // reading.cpp. Runs a read job, and hands its texts out in order.
  void readCard(Call& call, DataSource source, std::span<BSTR* const> outputs, LONG& actionId,
                short& alarmCode);

  // settings.cpp
  void useBuiltInLinkSettings() noexcept;
  void readSettingsAtConstruction();
  void getDiagnosticOptions();
  void readNetworkSettings();
  template <class Body>
  HRESULT onSettingsFile(const char* method, Body&& body);

  const std::shared_ptr<Session> mOwnSession = std::make_shared<Session>();

  const ComPtr<IDevice> mIDevice;
  const ComPtr<ILaminator> mILaminator;
  const ComPtr<IJobControl> mIJobControl;
  const ComPtr<IUtilities> mIUtilities;
  const ComPtr<IFileSystem> mIFileSystem;
  bool mObjectsAttached = false;

  std::atomic<bool> mBuildingJob = false;  // pauses the background polls
  int mRunningJobs = 0;                    // more than one when a caller re-enters

  std::atomic<bool> mLogLevelSetByUser = false;
  std::atomic<short> mHttpPort = 20532;  // of the print-farm printers
  short mHostTCPPort = kDefaultRawPort;
  std::uint16_t mTCPPort = kDefaultRawPort;  // the file's at construction, for names without one

  // Last, as its threads use the rest.
  Workers mWorkers{*mOwnSession, mResponse, mBuildingJob, reconnectionSteps()};
};

}  // namespace tavrin
