/*
 * Follows a print job from sendJob down to the bytes, connections and pauses seen by a scripted
 * network stream. A job is a start action, data packets and an end action, and each packet is a
 * command header followed by its data as a separate write. Answers are scripted by the position of
 * the command, so a test can make a chosen step fail. The job settings have to return to their
 * defaults whether the job succeeds or not.
 */
#include "link/printer/scripted_printer.h"

namespace tavrin {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

class SendJob : public ScriptedPrinters {
 protected:
  // The second layer has no image and must be skipped. The thickness of 10 differs from the 30
  // that a reset restores, so settingsWereReset() can tell the two apart.
  SendJob() {
    openEnet();
    enet.graphicsLayers() = {
        {.ref = 1, .graphicType = GraphicType::BMP, .imageData = {'b', 'm', 'p'}},
        {.ref = 2, .graphicType = GraphicType::NA, .imageData = {}},
        {.ref = 3, .graphicType = GraphicType::MonoPlane, .imageData = {'k'}}};
    jobVars.cardThickness = 10;
  }

  std::uint32_t send(JobType type = JobType::Card, SendLayers layers = SendLayers::Yes) {
    return enet.sendJob(type, asBytes("<j/>"), layers, response, error);
  }

  // The code of each packet's command.
  std::vector<int> packets() const {
    std::vector<int> codes;
    for (const std::string& bytes : enetStream.writes) {
      // Data is written separately and lacks the signature, so it is not counted. Without the
      // cast, 0xa0 would come out negative where char is signed; as it is, 160 starts an action,
      // 161 carries data and 162 ends it.
      if (bytes.starts_with("TQX1")) codes.push_back(static_cast<std::uint8_t>(bytes[4]));
    }
    return codes;
  }

  bool settingsWereReset() const { return jobVars.cardThickness == 30; }
};

TEST_F(SendJob, SendsTheDocumentAndEveryLayerThatHasAnImage) {
  enetStream.answers[0] = {.actionId = 77};
  EXPECT_EQ(send(), 77U);
  EXPECT_TRUE(error.isOk());
  // Each length covers a 16-byte job header and its content: 16 + 4 = 0x14 for the document, 16 +
  // 3 = 0x13 for the bitmap, and 0x10 for the end, which has none.
  EXPECT_THAT(
      enetStream.writes,
      ElementsAre(wire("TQX1{a0000000 00000000 04000000}"), wire("{48000000}"),
                  wire("TQX1{a1000100 00000000 14000000}"),
                  wire("PLK1BGJB{0000 0100 04000000}<j/>"),
                  wire("TQX1{a1000100 00000000 13000000}"), wire("PLK1BTMP{0000 0100 03000000}bmp"),
                  wire("TQX1{a1000100 00000000 11000000}"), wire("PLK1MONP{0000 0300 01000000}k"),
                  wire("TQX1{a1000100 00000000 10000000}"), wire("PLK1ENJB{0000 0000 00000000}"),
                  wire("TQX1{a2000000 00000000 00000000}")));
  EXPECT_TRUE(settingsWereReset());
  // Sending does not use up the layers; the caller still has them for another job.
  EXPECT_EQ(enet.getGraphicsCount(), 3U);
}

TEST_F(SendJob, ACalibrationTableGoesWithoutTheHeldLayersAndNeverCountsAsEncrypted) {
  configVars.encryptionEnabled = true;
  send(JobType::CalibrationTable, SendLayers::No);
  // Two data packets are left, the beginning and the end of the job. The first byte after BGJB is
  // the encryption label, 0 here although the printer encrypts.
  EXPECT_THAT(packets(), ElementsAre(160, 161, 161, 162));
  EXPECT_EQ(enetStream.writes.at(1), wire("{24000000}"));
  EXPECT_EQ(enetStream.writes.at(3), wire("PLK1BGJB{0000 0300 04000000}<j/>"));
}

TEST_F(SendJob, FirmwareGoesBareOverOneConnectionWithAPauseAroundEachPacket) {
  linkSettings().commDelay = 7ms;
  send(JobType::Firmware);
  EXPECT_EQ(enetStream.writes.at(1), wire("{04000000}"));
  // Neither a job header nor a closing ENJB packet surrounds the document, so one data packet is
  // enough.
  EXPECT_EQ(enetStream.writes.at(3), "<j/>");
  EXPECT_THAT(enetStream.log,
              ElementsAre("open 10.0.0.5:9200", "write 16", "write 4", "pause 7", "read 32",  //
                          "pause 7", "write 16", "write 4", "pause 7", "read 32",             //
                          "pause 7", "write 16", "pause 7", "read 32", "close"));
}

TEST_F(SendJob, WithoutResponsesOnlyTheStartAndTheEndAreAnswered) {
  jobVars.readResponse = false;
  send();
  EXPECT_EQ(enetStream.writes.at(2), wire("TQX1{a1000000 00000000 14000000}"));
  // The data packets ask for no answer in their header, and reading one anyway would wait for
  // bytes that never come.
  EXPECT_EQ(std::ranges::count(enetStream.log, "read 32"), 2);
}

TEST_F(SendJob, APacketMayEndInsideAJobHeaderAndImagesAreSentFromWhereTheyLie) {
  // The bitmap's 16 + 3 bytes become packets of 9, 9 and 1. The first cuts its header after
  // "PLK1BTMP" and one byte, the second holds the other seven bytes and "bm".
  linkSettings().maxPacketSize = 9;
  send();
  const auto first = std::ranges::find(enetStream.writes, wire("PLK1BTMP{00}"));
  // Guards the indexing below, including the case where the search found nothing. Every other
  // write is a command header, hence the steps of two.
  ASSERT_GT(enetStream.writes.end() - first, 4);
  EXPECT_EQ(first[2], wire("{00 0100 03000000}bm"));
  EXPECT_EQ(first[4], "p");
  // The last byte is written from the layer's own buffer, so large images are not copied for
  // sending.
  EXPECT_THAT(enetStream.writtenFrom, testing::Contains(&enet.graphicsLayers()[0].imageData[2]));
}

TEST_F(SendJob, EachSwitchLabelsItsOwnPartOnAPrinterThatEncrypts) {
  const struct {
    bool printer, document, graphics;
    char documentLabel, graphicsLabel;
  } cases[] = {{false, true, true, 0, 0}, {true, true, false, 1, 0}, {true, false, true, 0, 1}};
  for (const auto& expected : cases) {
    enetStream.forget();
    configVars.encryptionEnabled = expected.printer;
    jobVars.encryptJobControl = expected.document;
    jobVars.encryptGraphics = expected.graphics;
    send();
    // Offset 8 is the byte after "PLK1BGJB" or "PLK1BTMP". Writes 3 and 5 are the document and the
    // first layer, each behind its own command header.
    EXPECT_EQ(enetStream.writes.at(3).at(8), expected.documentLabel);
    EXPECT_EQ(enetStream.writes.at(5).at(8), expected.graphicsLabel);
  }
}

TEST_F(SendJob, AFailedStepIsFollowedByOneEndActionWhoseOwnFailureIsDropped) {
  linkSettings().commDelay = 7ms;
  // Command 2 is the bitmap. The job then skips the other layer and the closing packet and goes
  // straight to the end action, whose 3003 must not replace the 4001 that explains the failure.
  enetStream.answers = {{0, {.actionId = 77}}, {2, {.error = 4001}}, {3, {.error = 3003}}};
  EXPECT_EQ(send(), 77U);
  EXPECT_EQ(error.getID(), 4001);
  EXPECT_EQ(response.errorCode, 4001U);
  EXPECT_THAT(packets(), ElementsAre(160, 161, 161, 162));
  // Unlike in a job that succeeds, no pause comes before this end action.
  EXPECT_THAT(std::vector(enetStream.log.end() - 5, enetStream.log.end()),
              ElementsAre("read 32", "write 16", "pause 7", "read 32", "close"));
  EXPECT_TRUE(settingsWereReset());
}

TEST_F(SendJob, AnActionThatFailsToStartOrToEndIsNotEndedAgain) {
  enetStream.answers[0] = {.error = 3002, .actionId = 5};
  // The action id is returned even when the start fails, and the end action is left out because no
  // action is running.
  EXPECT_EQ(send(), 5U);
  EXPECT_EQ(error.getID(), 3002);
  EXPECT_THAT(packets(), ElementsAre(160));
  EXPECT_FALSE(enetStream.isOpen());

  enetStream.forget();
  // Command 5 is the end action itself. The error still holds 3002 on entry, so this also shows
  // that a new job clears it first.
  enetStream.answers[5] = {.error = 4001};
  send();
  EXPECT_EQ(error.getID(), 4001);
  EXPECT_THAT(packets(), ElementsAre(160, 161, 161, 161, 161, 162));
}

TEST_F(SendJob, AnAuthenticatedStartCarriesTheNonceAndTheSignature) {
  configVars.authEnabled = true;
  jobVars.passPhrase = "secret";
  services.authenticate = [] {
    HostAuthentication authentication{.nonce = 0xCAFE0102};
    authentication.signature.fill('s');
    return authentication;
  };
  send();
  // The nonce is sent with its low byte first, 02 01 fe ca. The length 0x18 = 24 is the job type's
  // 4 bytes and the signature's 20.
  EXPECT_EQ(enetStream.writes.at(0), wire("TQX1{a0000000 0201feca 18000000}"));
  EXPECT_EQ(enetStream.writes.at(1), wire("{48000000}ssssssssssssssssssss"));
}

TEST_F(SendJob, AJobThatCannotBeAuthenticatedFailsUnsent) {
  configVars.authEnabled = true;
  send();
  // Without a pass phrase the job fails before authentication is tried.
  EXPECT_EQ(error.getID(), 65020);

  jobVars.passPhrase = "secret";
  // The return type has to be written out: a lambda that only throws would be deduced to return
  // void and would not fit the function.
  services.authenticate = []() -> HostAuthentication { throw Error("", ErrorId::Encryption); };
  send();
  EXPECT_EQ(error.getID(), 65014);

  // Set again because the failed jobs before have already reset it; otherwise the last check could
  // not show that this one does so too.
  jobVars.cardThickness = 10;
  services.authenticate = []() -> HostAuthentication { throw std::runtime_error("other"); };
  send();
  // An exception that is not an Error has no id to pass on and is reported as 65535 instead of
  // leaving sendJob.
  EXPECT_EQ(error.getID(), 65535);
  EXPECT_THAT(enetStream.writes, IsEmpty());
  EXPECT_TRUE(settingsWereReset());
}

}  // namespace
}  // namespace tavrin
