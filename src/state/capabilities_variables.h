// What the open printer is fitted with, as last read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tavrin {

struct SoftwareInterface {
  std::string protocol;
  std::string transport;
  std::int32_t port = 0;
};

// Like the other caches it has no lock of its own: its users hold the device's mutexes.
struct CapabilitiesVariables {
  static constexpr std::size_t kMaxInterfaces = 25;

  void ResetCapVars() { *this = {}; }
  void ClearInterfaceData() { intData.clear(); }

  bool capabilitiesValid = false;

  std::int32_t ramSize = 0;
  std::int32_t flashSize = 0;
  std::string encryptionAlgorithm = "none";
  bool passkeyProtection = false;
  std::vector<SoftwareInterface> intData;
  bool wifiAvailable = false;

  std::string printSystem;
  bool retransfer = false;
  bool dualSidedPrint = false;
  bool hasLaminator = false;
  bool twoSidedLaminator = false;
  bool atmSlot = false;
  std::int32_t magazineCapacity = 0;

  std::string magEncoder = "none";  // names the encodings that it can write: "iso", "jis"
  std::string magStripe = "none";
  std::string commsChannel = "none";
  std::string contactlessEncoder = "none";
  bool contactStation = false;
  bool contactEncoding = false;
  bool hasBarcode = false;
};

}  // namespace tavrin
