// What stops a member of the Device object: its arguments, a reservation, the model, the firmware.
#include "system/device_fixture.h"

namespace tavrin::test {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Gives each member one bad argument and compares the complete outcome, so the member's name and
// the wording of the message are both pinned down. Changing a text in the library means changing
// it here too.
TEST(DeviceGates, NamesTheArgumentThatIsMissingOrWrong) {
  Rig rig;
  IDevice& device = *rig.device.Get();
  short* alarm = &rig.alarm;
  const auto refused = [](HRESULT result, const char* member, const char* text) {
    EXPECT_EQ(outcome(result), invalidArgument(member, text));
  };
  const _bstr_t empty(L"");

  refused(device.GetCapabilities(General, nullptr, alarm), "GetCapabilities",
          "Argument 'xmlCapabilities' is NULL.");
  refused(device.GetConfiguration(nullptr, alarm), "GetConfiguration",
          "Argument 'xmlConfig' is NULL.");
  refused(device.SetConfiguration(empty, alarm), "SetConfiguration",
          "Argument 'xmlConfigData' is Empty or NULL.");
  refused(device.GetTotalCardCount(nullptr, alarm), "GetTotalCardCount",
          "Argument 'cardCount' is NULL.");
  // One missing output is enough: the first pointer is good and the second is null. The message
  // names neither of them.
  refused(device.GetRejectCardCount(spare<LONG>(), nullptr, alarm), "GetRejectCardCount",
          "Arguments cannot be NULL.");
  refused(device.GetAvailableMemory(MemRAM, nullptr, alarm), "GetAvailableMemory",
          "Argument 'memSize' is NULL.");
  refused(device.GetI2CErrorStats(nullptr, alarm), "GetI2CErrorStats",
          "Argument 'xmlErrorStats' cannot be NULL.");
  refused(device.GetSensorStates(nullptr, alarm), "GetSensorStates",
          "Argument 'sensorStates' is NULL.");
  refused(device.GetSensorValues(nullptr, alarm), "GetSensorValues",
          "Argument 'sensorValues' is NULL.");
  refused(device.GetLog(Errors, VARIANT_TRUE, nullptr, alarm), "GetLog",
          "Argument 'xmlLog' is NULL.");
  refused(device.UpgradeFirmware(nullptr, alarm), "UpgradeFirmware",
          "Argument 'firmwareFile' is Empty or NULL.");
  refused(device.GetWirelessStatus(nullptr, alarm), "GetWirelessStatus",
          "Argument 'wirelessStatus' is NULL.");
  refused(device.GetWirelessRadioStatus(nullptr, alarm), "GetWirelessRadioStatus",
          "Argument 'radioStatus' is NULL.");
  refused(device.ScanWirelessAccessPoints(1, nullptr, alarm), "ScanWirelessAccessPoints",
          "Argument 'xmlAccessPoints' is NULL.");
  // Two things are wrong here, the card number 3 and the null output, and the number is the one
  // reported. With the valid number 1, the next call gets as far as the pointer.
  refused(device.GetCustomCardConfiguration(3, nullptr, alarm), "GetCustomCardConfiguration",
          "Invalid card number, 1 or 2 only.");
  refused(device.GetCustomCardConfiguration(1, nullptr, alarm), "GetCustomCardConfiguration",
          "Argument 'xmlCardConfig' is NULL.");
  refused(device.SetCustomCardConfiguration(empty, alarm), "SetCustomCardConfiguration",
          "Argument 'xmlCardConfig' is Empty or NULL.");
  refused(device.GetDisplayedOCPMessage(nullptr, alarm), "GetDisplayedOCPMessage",
          "Argument 'ocpMessage' is NULL.");
  refused(device.GetMagStartSentinelOffset(MagTrack1, nullptr, alarm), "GetMagStartSentinelOffset",
          "Argument 'offset' cannot be NULL.");
  // Four of the five outputs are given and one is null. The text is shared by all the parts, so it
  // doesn't tell which one was missing.
  refused(
      device.GetClock(spare<BYTE>(), spare<BYTE>(), spare<LONG>(), nullptr, spare<BYTE>(), alarm),
      "GetClock", "Time/date arguments cannot be NULL.");
  refused(device.GetCalibrationTableData(LUT1Installed, nullptr, alarm), "GetCalibrationTableData",
          "Argument 'xmlCalibrationData' cannot be NULL.");
  refused(device.LoadCalibrationTableData(empty, alarm), "LoadCalibrationTableData",
          "Argument 'xmlCalibrationData' is Empty or NULL.");
  // A property is reported under a Set name rather than its put_ name. The other tests rely on the
  // same rule when they build "Set" + property.
  refused(device.put_ActiveLUTTable(LUT1Default), "SetActiveLUTTable",
          "Invalid calibration table, 'LUT1Installed' or 'LUT2Installed' only.");

  // All these checks come before any traffic: the printer has received no command, not even a
  // status request, and the alarm is untouched.
  EXPECT_THAT(codesReceived(rig), IsEmpty());
  EXPECT_EQ(rig.alarm, 0);
}

// Reserves the printer for another host, then tries the members that change something. Each has to
// report the reservation, whatever is wrong with its arguments, while reading the properties goes
// on working.
TEST(DeviceGates, ChangesNothingOnAPrinterThatAnotherHostHasReserved) {
  Rig rig({.prepare = fitWireless});
  IDevice& device = *rig.device.Get();
  short* alarm = &rig.alarm;
  const _bstr_t text(L"<configuration/>");
  // Has to come before the reservation, so that a message has been built by the time
  // DisplayOCPMessage is refused below.
  ASSERT_TRUE(ok(device.BuildOCPMessage(1, text, 0, 0, 0, 0)));
  rig.reserveForAnotherHost();
  const auto refused = [](HRESULT result, const std::string& member) {
    EXPECT_EQ(outcome(result), reservedElsewhere(member.c_str()));
  };

  // Where the value is out of range too, it is the reservation that counts.
  for (const std::string property :
       {"HeadResistance", "LCDContrast", "StandbyTimeout", "SmartCardOffset", "ErrorControlLevel",
        "OCPLanguage", "SNMPEnabled", "USBReadTimeout", "USBWriteTimeout", "USBSpeed",
        "ActiveLUTTable", "CleanWarningThreshold", "SmartCardMifareOffset",
        "MagVerificationThreshold"}) {
    // The 2 is chosen with care. It is far below the lowest HeadResistance, 2400, yet it is valid
    // for both USB time-outs, whose minimums are 1 and 2. Those two check their range first, so a
    // lower number would bring a range error instead of the reservation.
    refused(put(rig, property, 2), "Set" + property);
    // A failed read would come back from get as the text of its outcome, so the absence of
    // "Failed" shows that the value was delivered despite the reservation.
    EXPECT_THAT(get(rig, property), testing::Not(HasSubstr("Failed")));
  }
  refused(device.SetConfiguration(text, alarm), "SetConfiguration");
  refused(device.SetCustomCardConfiguration(text, alarm), "SetCustomCardConfiguration");
  refused(device.SetNetworkParams(nullptr, nullptr, nullptr, True_BT, alarm), "SetNetworkParams");
  refused(device.SetWirelessParams(NoChange, NoChange, nullptr, nullptr, nullptr, NoChange, Open,
                                   NoCrypto, nullptr, text, _variant_t(), 0, alarm),
          "SetWirelessParams");
  refused(device.ScanWirelessAccessPoints(1, &OutText(), alarm), "ScanWirelessAccessPoints");
  refused(device.SetCleaningIntervals(1, 1, 1, alarm), "SetCleaningIntervals");
  refused(device.SetMagStartSentinelOffset(MagTrack1, 999, alarm), "SetMagStartSentinelOffset");
  refused(device.SetPanelPowerLevels(0, 0, 0, 0, 0, 0, 0, 0, 0, alarm), "SetPanelPowerLevels");
  refused(device.SetTransferTempOffsets(99, 0, 0, 0, alarm), "SetTransferTempOffsets");
  refused(device.DisplayOCPMessage(VARIANT_FALSE, alarm), "DisplayOCPMessage");
  refused(device.ClearOCPMessage(VARIANT_FALSE, alarm), "ClearOCPMessage");
  refused(device.SelectOCPButton(LeftButton, alarm), "SelectOCPButton");
  refused(device.ResumeFromStandby(alarm), "ResumeFromStandby");
  refused(device.ClearRejectBinCounter(alarm), "ClearRejectBinCounter");
  // The outcome is the reservation and says nothing about the file.
  refused(device.UpgradeFirmware(_bstr_t(L"missing.bin"), alarm), "UpgradeFirmware");
  refused(device.LoadCalibrationTableData(text, alarm), "LoadCalibrationTableData");
  // Only queries may have arrived. A SetConfiguration or DeviceControl in the record would mean
  // that some member sent its change in spite of the refusal.
  EXPECT_THAT(codesReceived(rig),
              Each(testing::AnyOf(Code::GetStatus, Code::GetConfiguration, Code::GetCapabilities)));

  // The USB time-outs look at their range first, and the clock heeds no reservation.
  EXPECT_EQ(device.put_USBReadTimeout(0), refusal(65008));
  EXPECT_EQ(device.put_USBWriteTimeout(0), refusal(65008));
  EXPECT_TRUE(ok(device.SetClock(1, 2, 2030, 3, 4, alarm)));
}

// Makes the same calls on a printer of each listed family and compares the answers with the flags
// in the table. A new family needs a row here.
TEST(DeviceGates, OffersWhatEachFamilyHas) {
  const struct {
    Family family;
    // One flag covers film, transfer temperatures and locking, because the families in the table
    // have either all of these members or none.
    bool hasFilmAndLock;
    bool flips;
    // Tells who turns down a bad number. Where it is true the library does so itself, with 65008;
    // elsewhere the number goes out and the printer's own refusal, 3024, comes back.
    bool checksEveryValue;
  } cases[] = {
      {Family::Series7, false, false, false},  {Family::Series8, true, false, true},
      {Family::Series9, true, false, true},    {Family::Kv, false, true, false},
      {Family::PrintFarm, true, false, false},
  };
  for (const auto& [family, hasFilmAndLock, flips, checksEveryValue] : cases) {
    SCOPED_TRACE(static_cast<int>(family));
    Rig rig({.family = family});
    IDevice& device = *rig.device.Get();
    short* alarm = &rig.alarm;
    // Any outcome but the one for a wrong model counts as offered. GetFilmParams with null
    // pointers therefore counts as offered on a Series8 printer, even though the call can't
    // succeed.
    const auto offered = [](HRESULT result, const char* member) {
      return outcome(result) != invalidDevice(member);
    };

    // The model is looked at before the arguments.
    const std::vector<bool> answers = {
        offered(device.GetFilmParams(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, alarm),
                "GetFilmParams"),
        offered(device.GetTransferTempOffsets(nullptr, nullptr, nullptr, nullptr, alarm),
                "GetTransferTempOffsets"),
        offered(device.SetTransferTempOffsets(99, 0, 0, 0, alarm), "SetTransferTempOffsets"),
        offered(device.get_IsPrinterLocked(spare<VARIANT_BOOL>()), "IsPrinterLocked"),
        offered(device.put_PrinterLockKey(_variant_t()), "SetPrinterLockKey"),
        offered(device.LockPrinter(alarm), "LockPrinter"),
        offered(device.UnlockPrinter(0, alarm), "UnlockPrinter"),
    };
    // The seven answers must agree with the flag and so with each other; one member that checks
    // the model differently fails the test.
    EXPECT_THAT(answers, Each(hasFilmAndLock));

    EXPECT_EQ(outcome(device.FlipCard(alarm)), flips ? "S_OK" : invalidDevice("FlipCard"));
    const Texts flip = {
        document("device_control", {"<transport>engine_to_flipper_eject</transport>"})};
    // Families that can't flip must have sent no DeviceControl document at all, which also covers
    // the lock calls made above.
    EXPECT_EQ(takeDocuments(rig, Code::DeviceControl), flips ? flip : Texts());

    // What the library doesn't refuse, this printer does.
    const HRESULT expected = refusal(checksEveryValue ? 65008 : 3024);
    EXPECT_EQ(device.SetCleaningIntervals(500, 1, 0, alarm), expected);
    EXPECT_EQ(device.SetPanelPowerLevelsEx(99, 99, 99, 99, 99, 99, 99, 99, 99, 1, 99, alarm),
              expected);

    rig.reserveForAnotherHost();
    // The two codes differ, so a family without the flipper still hears about its model and not
    // about the reservation: the model is checked first.
    EXPECT_EQ(device.FlipCard(alarm), refusal(flips ? 65018 : 65019));
  }
}

// Support is judged by whether the setting is present in the printer's configuration. Without the
// whole clock element the clock members fail, whereas a clock that lacks just its year is still
// read, with the year as 0.
TEST(DeviceGates, RefusesWhatTheFirmwareLacks) {
  Rig rig({.prepare = [](State& state) {
    state.configuration.remove("clock");
    state.configuration.remove("mag_verification_threshold");
  }});
  // With the reservation in place, the outcomes below also show the order of the checks: the
  // missing setting is reported before the reservation is considered.
  rig.reserveForAnotherHost();
  const std::string noClock = "Clock functionality not supported with current firmware version.";
  const std::string noThreshold = "Operation not supported by current firmware version.";
  // The same static byte serves for several outputs at once, which is fine because none of the
  // values is looked at.
  BYTE* part = spare<BYTE>();

  EXPECT_EQ(outcome(rig.device->GetClock(part, part, spare<LONG>(), part, part, &rig.alarm)),
            failure("GetClock", 65028, noClock));
  EXPECT_EQ(outcome(rig.device->SetClock(1, 1, 2030, 0, 0, &rig.alarm)),
            failure("SetClock", 65028, noClock));
  EXPECT_EQ(get(rig, "MagVerificationThreshold"),
            failure("GetMagVerificationThreshold", 65028, noThreshold));
  EXPECT_EQ(outcome(rig.device->put_MagVerificationThreshold(50)),
            failure("SetMagVerificationThreshold", 65028, noThreshold));
  // One read of the configuration serves all four calls. No GetStatus appears either, so the
  // refusals were decided from the configuration alone.
  EXPECT_THAT(codesReceived(rig), ElementsAre(Code::GetConfiguration));
}

}  // namespace
}  // namespace tavrin::test
