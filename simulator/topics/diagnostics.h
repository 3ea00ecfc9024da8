// What a service engineer asks the printer: its sensors, counters, memory and logs.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "simulator/protocol.h"

namespace simulator {

// The sub-commands of GetLog.
enum LogType : std::uint8_t { kErrorLog = 1, kCleaningLog = 4, kServiceLog = 5, kEventLog = 6 };

struct Diagnostics {
  bool doorOpen = false;
  int printheadTemperature = 41;

  int cardsDone = 15'230;
  int cardsSinceCleaning = 120;
  int cardsRejected = 37;
  int cardsInRejectBin = 4;

  int freeRam = 48'000'000;
  int freeFlash = 9'000'000;
  int memoryBackups = 0;

  std::map<std::uint8_t, std::vector<std::string>> logs = {
      {kErrorLog, {}}, {kCleaningLog, {}}, {kServiceLog, {}}, {kEventLog, {"Power on"}}};
};

void reportSensors(Exchange& exchange);
void reportCardCounts(Exchange& exchange);
void clearRejectBin(Exchange& exchange);
void reportFreeRam(Exchange& exchange);
void reportFreeFlash(Exchange& exchange);
void backUpMemory(Exchange& exchange);
void reportI2cErrors(Exchange& exchange);
// A log is cleared only once the host has had room for it.
void reportLog(Exchange& exchange);

}  // namespace simulator
