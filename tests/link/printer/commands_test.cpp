/*
 * Pins down the bytes that each printer command puts on the wire. One table pairs a call with its
 * expected bytes, and two tests walk it: once with the printer open, comparing the bytes, and once
 * with it closed, expecting a refusal. The remaining tests cover calls on an open printer that
 * must fail or stay unsent.
 */
#include <numeric>

#include "link/printer/scripted_printer.h"

namespace tavrin {
namespace {

class Commands : public ScriptedPrinters {
 protected:
  // In the notation that wire() turns into bytes, braces hold hex digits and what stands outside
  // them is literal text.
  struct Case {
    std::function<void()> send;
    std::string_view bytes;  // after the signature
  };

  // Building the list sends nothing; a command goes out when its send is called, so the same list
  // serves an open and a closed printer. The lambdas refer to the fixture's objects and stay
  // usable after this method has returned. After the code and three parameter bytes come two
  // little-endian words, the second being the length of the data that follows. For
  // getCapabilities, 81920 is 0x14000 and so 00400100. The three parameter bytes are not always
  // little-endian: testPrint sends 300 as 01 2c. In writeFile, 03 is the name with its zero byte,
  // and 5 adds the two bytes of content.
  std::vector<Case> everyCommand() {
    TVQPrn& p = usb;
    TQXResponse& r = response;
    Error& e = error;
    return {
        {[&] { p.startAction(1000, r, e); }, "{a0000000 00000000 04000000 e8030000}"},
        {[&] { p.writeData(asBytes("ab"), ResponseMode::EveryPacket, r, e); },
         "{a1000100 00000000 02000000}ab"},
        {[&] { p.endAction(r, e); }, "{a2000000 00000000 00000000}"},
        {[&] { p.cancelAction(258, CancelType::ById, r, e); }, "{a3010000 02010000 00000000}"},
        {[&] { p.cancelAction(258, CancelType::WithoutId, r, e); }, "{a3020000 00000000 00000000}"},
        {[&] { p.deviceControl("ab", r, e); }, "{a4000000 00000000 02000000}ab"},
        {[&] { p.getCapabilities(ReportType::Media, 81920, r, e); },
         "{a5010000 00400100 00000000}"},
        {[&] { p.getConfiguration(9, r, e); }, "{a6000000 09000000 00000000}"},
        {[&] { p.setConfiguration("ab", r, e); }, "{a7000000 00000000 02000000}ab"},
        {[&] { p.getStatus(5, StatusType::Job, 4096, r, e); },
         "{a8020000 00100000 04000000 05000000}"},
        {[&] { p.getStatus(-1, StatusType::Job, 4096, r, e); }, "{a8020000 00100000 00000000}"},
        {[&] { p.getInputBufferSize(r, e); }, "{a8000000 04000000 00000000}"},
        {[&] { p.setServiceCode("ab", r, e); }, "{a9000000 00000000 02000000}ab"},
        {[&] { p.getLog(2, ClearLog::Yes, 9, r, e); }, "{aa020100 09000000 00000000}"},
        {[&] { p.getPrinterID(9, r, e); }, "{ab000000 09000000 00000000}"},
        {[&] { p.reset(2, r, e); }, "{ac020000 00000000 00000000}"},
        {[&] { p.getDirectoryList("/d", 7, 9, r, e); }, "{ad000300 07000000 03000000}/d{00}"},
        {[&] { p.readFile("/f", 7, 9, r, e); }, "{ad010000 07000000 02000000}/f"},
        {[&] { p.writeFile("/f", asBytes("xy"), 1, r, e); },
         "{ad020301 00000000 05000000}/f{00}xy"},
        {[&] { p.deleteFile("/f", r, e); }, "{ad030300 00000000 03000000}/f{00}"},
        {[&] { p.getVolumeList(7, 9, r, e); }, "{ad040000 07000000 00000000}"},
        {[&] { p.nvmBackup(BackupType::Save, 9, r, e); }, "{ae010000 00000000 00000000}"},
        {[&] { p.nvmBackup(BackupType::Read, 9, r, e); }, "{ae030000 09000000 00000000}"},
        {[&] { p.deviceReservation(7, ReservationType::Pending, r, e); },
         "{af020000 07000000 00000000}"},
        {[&] { p.secureAction(SecureActionKind::SpecialPermission, asBytes("ab"), r, e); },
         "{b0010000 00000000 02000000}ab"},
        {[&] { p.getSecureAction(asBytes("ab"), r, e); }, "{b1000000 00100000 02000000}ab"},
        {[&] { p.jobCntrl(JobAction::ResumeFromStandby, r, e); }, "{b2100000 00000000 00000000}"},
        {[&] { p.getData(3, 9, r, e); }, "{b3000300 09000000 00000000}"},
        {[&] { p.testPrint(3, 300, TestPrintSides::Dual, r, e); }, "{b503012c 01000000 00000000}"},
        {[&] { p.setPrinterID("ab", r, e); }, "{b7000000 00000000 02000000}ab"},
        {[&] { p.setCapabilities("ab", r, e); }, "{b8000000 00000000 02000000}ab"},
        {[&] { p.clearError(r, e); }, "{b9000000 00000000 00000000}"},
        {[&] { p.reprint(4, r, e); }, "{ba000400 00000000 00000000}"},
        {[&] { p.displayMessage("ab", r, e); }, "{bb000000 00000000 02000000}ab"},
        {[&] { p.keyExchange("ab", 9, r, e); }, "{bc000000 09000000 02000000}ab"},
        {[&] { p.getNONCE(NonceKind::SecureAction, 9, r, e); }, "{bd010000 09000000 00000000}"},
        {[&] { p.getDisplayedMessage(9, r, e); }, "{be000000 09000000 00000000}"},
        {[&] { p.getLamNdcResponse(9, r, e); }, "{bf000000 09000000 00000000}"},
        {[&] { p.getCalLUTData(2, 9, r, e); }, "{c0020000 09000000 00000000}"},
        {[&] { p.getNVMEMData(9, r, e); }, "{c1000000 09000000 00000000}"},
        {[&] { p.setNVMEMData(asBytes("ab"), r, e); }, "{c2000000 00000000 02000000}ab"},
    };
  }
};

TEST_F(Commands, EachHasItsBytes) {
  openUsb();
  for (const auto& [send, bytes] : everyCommand()) {
    // Clears the writes of the command before, so that the comparison sees just one command.
    usbStream.forget();
    send();
    // Joined, because the header and the data may arrive as separate writes and only their
    // sequence matters here.
    EXPECT_EQ(std::accumulate(usbStream.writes.begin(), usbStream.writes.end(), std::string()),
              "TQX1" + wire(bytes));
    EXPECT_TRUE(error.isOk()) << bytes;
  }
  EXPECT_TRUE(usbStream.isOpen());
}

TEST_F(Commands, NoneIsSentWhileClosed) {
  // The stream itself is open while the printer object is not, so 65001 has to come from the
  // printer's own check and not from a failing write.
  ASSERT_TRUE(usbStream.open({"path"}));
  for (const auto& [send, bytes] : everyCommand()) {
    // A failure left by the previous command would make this check pass even if the command set
    // none.
    error.reset();
    send();
    EXPECT_EQ(error.getID(), 65001) << bytes;
  }
  EXPECT_THAT(usbStream.writes, testing::IsEmpty());
}

TEST_F(Commands, AnEmptyDocumentIsNotSent) {
  openUsb();
  usbStream.forget();
  // The three methods share one signature, which lets a single list of member pointers hold them.
  for (const auto send :
       {&TVQPrn::setConfiguration, &TVQPrn::deviceControl, &TVQPrn::displayMessage}) {
    error.reset();
    (usb.*send)("", response, error);
    EXPECT_EQ(error.getID(), 65535);
  }
  EXPECT_THAT(usbStream.writes, testing::IsEmpty());
}

TEST_F(Commands, TheIdentityReadLeavesAnEarlierFailureStanding) {
  openUsb();
  // The error is an input as well as an output here: with a failure already in it, the read sends
  // nothing and keeps the id, so the first cause is what the caller sees.
  error.set("", 3002);
  usb.getPrinterID(4096, response, error);
  EXPECT_EQ(error.getID(), 3002);
  EXPECT_THAT(usbStream.writes, testing::IsEmpty());
}

}  // namespace
}  // namespace tavrin
