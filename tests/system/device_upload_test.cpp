// The two things that the Device object sends as jobs: firmware and calibration tables.
#include <fstream>

#include "system/device_fixture.h"

namespace tavrin::test {
namespace {

using simulator::JobKind;
using testing::ElementsAre;
using testing::IsEmpty;

// Gives each firmware test an image file on disk, because UpgradeFirmware takes a path and not the
// data. upgrade writes the file anew for each call, and the destructor removes it even when a test
// fails halfway.
class Firmware : public testing::Test {
 protected:
  ~Firmware() override { std::filesystem::remove(path); }

  HRESULT upgrade(Rig& rig, const Bytes& image = {'n', 'e', 'w'}) const {
    // The stream is a temporary that is closed at the end of this statement. A named stream could
    // still hold unwritten bytes when the device opens the file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), std::ssize(image));
    return rig.device->UpgradeFirmware(_bstr_t(path.c_str()), &rig.alarm);
  }

  // The Cyrillic letter has no place in a Western code page, so the upgrade works only if the path
  // stays in wide characters the whole way.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / L"firmware \u0416.bin";
};

TEST_F(Firmware, SixteenMegabytesArriveByteForByteAfterTheBackup) {
  Bytes image = bitmap(32, 2048, 2048);  // for its noise
  // The pixels alone come to 2048 * 2048 * 4 = 16,777,216 bytes, exactly 16 MiB, so the resize
  // cuts off what the bitmap's headers add.
  image.resize(16 * 1024 * 1024);
  // An error already stands before the upgrade. It must not stop it, as ClearError is sent before
  // the backup.
  Rig rig({.prepare = [](State& state) { state.status.error = 5002; }});
  ASSERT_TRUE(ok(upgrade(rig, image)));
  ASSERT_TRUE(rig.printer.waitUntilDisconnected());

  EXPECT_EQ(rig.lastJob().kind, JobKind::Firmware);
  EXPECT_TRUE(rig.lastJob().firmware == image);
  std::vector<Code> codes = codesReceived(rig);
  // std::unique merges neighbours only, so the long run of WriteData shrinks to one entry while a
  // step repeated out of order would still show.
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  EXPECT_THAT(codes, ElementsAre(Code::GetStatus, Code::ClearError, Code::NvmBackup,
                                 Code::StartAction, Code::WriteData, Code::EndAction));
}

TEST_F(Firmware, StaysAtHomeIfAStepBeforeItFails) {
  Rig rig;
  for (const Code step : {Code::ClearError, Code::NvmBackup}) {
    rig.printer.inject({.kind = FaultKind::PrinterError, .command = step});
    EXPECT_EQ(upgrade(rig), refusal(3008));
    // The step that fails has to be the last thing the printer hears: no StartAction may follow,
    // or new firmware would go in without its backup.
    EXPECT_EQ(codesReceived(rig).back(), step);
  }

  rig.printer.clearRecord();
  EXPECT_THAT(outcome(rig.device->UpgradeFirmware(_bstr_t(L"missing.bin"), &rig.alarm)),
              testing::StartsWith(failure("UpgradeFirmware", 65535, "Error opening file: ")));
  // The file is opened after the status is read but before ClearError, so a wrong path changes
  // nothing on the printer.
  EXPECT_THAT(codesReceived(rig), ElementsAre(Code::GetStatus));
  EXPECT_THAT(rig.printer.jobs(), IsEmpty());
}

TEST_F(Firmware, AfterwardsAllIsReadAgainButTheModelIsStillKnown) {
  Rig rig({.family = Family::Kv});
  // These reads fill the caches. Without them the later ones would be first reads and would prove
  // nothing about the upgrade.
  EXPECT_EQ(get(rig, "HasBarcode"), "0");
  EXPECT_EQ(get(rig, "LCDContrast"), "40");
  rig.printer.change([](State& state) {
    state.capabilities.barcodeReader = true;
    state.configuration.set("lcd_contrast", "50");
    state.media.ribbon.remaining = 7;
  });
  ASSERT_TRUE(ok(upgrade(rig)));

  EXPECT_EQ(get(rig, "HasBarcode"), "-1");
  EXPECT_EQ(get(rig, "LCDContrast"), "50");
  EXPECT_EQ(describeMedia(rig, &IDevice::GetRibbonParams), "0|RB-1001|YMCKO|US|500|7");
  // FlipCard must still succeed straight after the upgrade, which is how the test sees that the
  // model wasn't forgotten with the rest.
  EXPECT_TRUE(ok(rig.device->FlipCard(&rig.alarm)));
}

constexpr const char* kTable = R"(<cal_lut type="2">1 2 3</cal_lut>)";

TEST(CalibrationTable, IsLoadedWithoutTheLayersThatWaitForTheirCard) {
  Rig rig;
  // The layer belongs to a card that isn't printed yet. It must neither travel with the table nor
  // be lost, which is why the test prints at the end and looks for the same bitmap.
  ASSERT_TRUE(ok(rig.addLayer(Front, Color, bitmap(24))));
  ASSERT_TRUE(ok(rig.device->LoadCalibrationTableData(_bstr_t(kTable), &rig.alarm)));
  ASSERT_TRUE(rig.printer.waitUntilDisconnected());
  EXPECT_EQ(rig.lastJob().kind, JobKind::CalibrationTable);
  EXPECT_THAT(rig.lastJob().images, IsEmpty());
  EXPECT_THAT(rig.printer.commands(Code::StartAction).at(0).payload, ElementsAre(65, 0, 0, 0));

  OutText table;
  EXPECT_TRUE(ok(rig.device->GetCalibrationTableData(LUT2Installed, &table, &rig.alarm)));
  EXPECT_EQ(table.str(), kTable);

  ASSERT_TRUE(ok(rig.print()));
  EXPECT_EQ(rig.lastJob().images.at(0).data, bitmap(24));
}

TEST(CalibrationTable, IsNotPassedOffAsEncrypted) {
  Rig rig({.prepare = [](State& state) { state.status.encryptionEnabled = true; }});
  // Encryption is switched on for the data of this rig. The table still goes out as plain text, so
  // its job has to be marked with encryption 0, or the printer would try to decrypt it.
  ASSERT_TRUE(ok(rig.control->ConfigureDataEncryption(AES, VARIANT_TRUE, VARIANT_TRUE)));
  ASSERT_TRUE(ok(rig.device->LoadCalibrationTableData(_bstr_t(kTable), &rig.alarm)));
  EXPECT_EQ(rig.lastJob().encryption, 0);
  EXPECT_EQ(rig.lastJob().document, kTable);
}

TEST(CalibrationTable, EndsAtAZeroByte) {
  Rig rig;
  // The explicit length of 9 keeps the zero and the junk in the reply: 4 + 1 + 4 bytes. From the
  // literal alone, the string would end at the zero by itself and the test would show nothing.
  answerNext(rig, Code::GetCalibrationTable, {"<t/>\0junk", 9});
  _bstr_t table;
  EXPECT_TRUE(ok(rig.device->GetCalibrationTableData(LUT1Default, table.GetAddress(), &rig.alarm)));
  // The length of a BSTR counts embedded zeros, so 4 proves that the rest was cut off and isn't
  // just hidden behind the zero.
  EXPECT_EQ(table.length(), 4U);
}

TEST(CalibrationTable, NamesComeInPairsUnlessAnArrayCannotBeMade) {
  // With one table removed, the arrays still have two entries, the second of them empty, so a
  // caller can read both positions without checking the size.
  Rig rig({.prepare = [](State& state) { state.configuration.remove("cal_luts/cal_lut"); }});
  _variant_t defaults;
  _variant_t installed;
  ASSERT_TRUE(ok(rig.device->GetCalibrationTableNames(&defaults, &installed, &rig.alarm)));
  EXPECT_THAT(textsOf(defaults), ElementsAre("LUT2", ""));
  EXPECT_THAT(textsOf(installed), ElementsAre("Table 2", ""));

  // A locked array can't be destroyed, so the old result can't give way to a new one. Each of the
  // two is locked in turn, because a failure at either has to reach the caller.
  for (const _variant_t* inUse : {&defaults, &installed}) {
    SafeArrayLock(inUse->parray);
    EXPECT_EQ(rig.device->GetCalibrationTableNames(&defaults, &installed, &rig.alarm),
              DISP_E_ARRAYISLOCKED);
    // Unlocking is needed before the next round and before the variants go out of scope, as
    // neither could free a locked array.
    SafeArrayUnlock(inUse->parray);
  }
}

}  // namespace
}  // namespace tavrin::test
