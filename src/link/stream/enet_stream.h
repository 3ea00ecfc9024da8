// The stream to a printer on the network.
#pragma once

#include "link/enet/discovery.h"
#include "link/enet/enet_printer.h"
#include "link/stream/device_io_stream.h"

namespace tavrin {

class TVQWinENETStream final : public DeviceIOStream {
 public:
  InterfaceType getInterfaceType() const override { return InterfaceType::Ethernet; }

  // Throws Error 65017 when the SNMP mutex can't be had, as discoverDeviceUri does.
  std::vector<DeviceAddress> enumerateDevices() override;

  bool open(const DeviceAddress& address) override;
  bool isOpen() const override { return mDevice.isOpen(); }
  void close() override { mDevice.close(); }

  Transfer write(std::span<const std::uint8_t> bytes) override;
  Transfer read(std::span<std::uint8_t> buffer) override;
  Transfer readHttp(std::span<std::uint8_t> buffer) override;
  void cancelIo() override { mDevice.cancelIo(); }

  bool sendRecvSnmp(std::string_view address, std::uint16_t port, OidTable& table) override;
  std::string discoverDeviceUri(std::string_view serialNumber) override;

  // One URI and one SNMP switch serve the whole process. Every new stream turns the switch off.
  std::string getUri() const override;
  static void setUri(std::string uri);
  static void setSnmpEnabled(bool enabled);

  // How long an attempt to connect may take.
  float getTimeoutSeconds() const { return mConnectTimeoutSeconds; }
  void setTimeoutSeconds(float seconds) { mConnectTimeoutSeconds = seconds; }

  void setDiscoveryParameters(std::int32_t retries, float timeoutSeconds, std::uint32_t maxDevices);
  IpVersion getIpVersion() const { return mDiscovery.ipVersion; }
  void setIpVersion(IpVersion version) { mDiscovery.ipVersion = version; }

 private:
  ENETPrinter mDevice;
  DiscoverySettings mDiscovery;
  std::atomic<float> mConnectTimeoutSeconds = 15;
};

}  // namespace tavrin
