// Jobs for a printer that authenticates and decrypts them.
#include <fstream>

#include "system/secure_fixture.h"

namespace tavrin::test {
namespace {

using simulator::asText;
using testing::AnyOf;
using testing::Each;
using testing::Field;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

std::string encryptionError(const char* member) {
  return failure(member, 65014, "SDK: Encryption error.\r\n");
}

// Hands back the result of printing unjudged, for tests that expect a failure; only adding the
// layer must succeed.
HRESULT tryCard(Client& client) {
  EXPECT_TRUE(ok(client.addLayer(Front, Color, bitmap(24))));
  return client.print();
}

// The type is a plain int so that a test can pass a value, such as 7, that is no known encryption
// type.
HRESULT configure(Client& client, int type, bool document, bool graphics) {
  return client.control->ConfigureDataEncryption(static_cast<EncryptionTypeEnum>(type),
                                                 document ? VARIANT_TRUE : VARIANT_FALSE,
                                                 graphics ? VARIANT_TRUE : VARIANT_FALSE);
}

// Whether any of the job's data, as they came, hold the text.
bool cameInTheClear(const Rig& rig, std::string_view text) {
  // Each command is searched by itself, so a text that is split between two of them is not found.
  // The callers look for short texts and a small image.
  return std::ranges::any_of(rig.printer.commands(Code::WriteData), [&](const auto& command) {
    return command.text().find(text) != std::string::npos;
  });
}

TEST(SecureJob, ReachesThePrinterAsTheCallersExactBytes) {
  // A model name that fills the signed message, and two that don't.
  for (const Family family : {Family::Series8, Family::Kv, Family::PrintFarm}) {
    SecureRig rig({.family = family});
    const Bytes large = bitmap(24, 1024, 648);  // several packets
    Bytes wholeBlocks = bitmap(1);
    // 96 bytes are exactly six AES blocks of 16, the length at which a mistake in adding or
    // removing the padding would show.
    wholeBlocks.resize(96);
    ASSERT_TRUE(ok(rig.addLayer(Front, Color, large)));
    ASSERT_TRUE(ok(rig.addLayer(Front, MonoK, wholeBlocks)));
    ASSERT_TRUE(ok(rig.print()));

    const simulator::Job job = rig.lastJob();
    EXPECT_EQ(job.encryption, 1);
    ASSERT_THAT(job.images, SizeIs(2));
    EXPECT_THAT(job.images, Each(Field(&simulator::Image::encryption, 1)));
    // EXPECT_TRUE keeps a mismatch from printing the whole large image.
    EXPECT_TRUE(job.images[0].data == large);
    EXPECT_EQ(job.images[1].data, wholeBlocks);
    // The payload has one size, however much of the signed message the model name fills.
    EXPECT_THAT(rig.printer.commands(Code::StartAction).at(0).payload, SizeIs(24));
  }
}

TEST(SecureJob, HasTheSameDocumentAsAPlainOne) {
  const std::string plain = Rig().printCard().document;
  // The job number is the one part that may differ between the two, so it is taken out of both.
  EXPECT_EQ(withoutJobNumber(SecureRig().printCard().document), withoutJobNumber(plain));
}

TEST(SecureJob, FetchesTheKeysOnceAndSignsEveryJobAfresh) {
  SecureRig rig;
  rig.printCard();
  rig.printCard();
  // Closing and opening again must not lose the keys: the third card adds a nonce but no fetch.
  ASSERT_TRUE(ok(rig.job->Close()));
  ASSERT_TRUE(ok(rig.open(rig.printer.address())));
  rig.printCard();
  EXPECT_THAT(rig.printer.commands(Code::GetSecureAction), SizeIs(1));
  EXPECT_THAT(rig.printer.commands(Code::GetNonce), SizeIs(3));
}

TEST(SecureJob, EachSwitchEncryptsItsOwnPartAndNoOther) {
  struct Case {
    bool printerEncrypts;
    int type;
    bool document, graphics;
    int documentLabel, imageLabel;
  };
  // A part is labelled 1 only where the printer encrypts, the type is AES and the part's own
  // switch is on. The unknown type 7 does no harm while both switches are off or the printer does
  // not encrypt.
  const Case cases[] = {
      {true, AES, true, true, 1, 1},          {true, AES, true, false, 1, 0},
      {true, AES, false, true, 0, 1},         {true, AES, false, false, 0, 0},
      {true, NoEncryption, true, true, 0, 0}, {true, 7, false, false, 0, 0},
      {false, AES, true, true, 0, 0},         {false, 7, true, true, 0, 0},
  };
  SecureRig rig;
  const Bytes image = bitmap(24);
  for (const Case& given : cases) {
    SCOPED_TRACE(&given - cases);
    rig.printer.change(
        [&](State& state) { state.status.encryptionEnabled = given.printerEncrypts; });
    // Without this, the data of earlier rounds would still be searched for clear text.
    rig.printer.clearRecord();
    ASSERT_TRUE(ok(configure(rig, given.type, given.document, given.graphics)));
    const simulator::Job job = rig.printCard();
    EXPECT_EQ(job.encryption, given.documentLabel);
    EXPECT_EQ(job.images.at(0).encryption, given.imageLabel);
    // The image must arrive intact in every case, encrypted or not.
    EXPECT_EQ(job.images.at(0).data, image);
    // This checks both ways: the text must be absent when the label says encrypted, and present
    // when it does not. The second shows that the search can find it at all.
    EXPECT_EQ(cameInTheClear(rig, "<tqw_job"), given.documentLabel == 0);
    EXPECT_EQ(cameInTheClear(rig, asText(image)), given.imageLabel == 0);
  }
}

TEST(SecureJob, AnUnknownEncryptionTypeFailsItWhenEitherSwitchIsOn) {
  SecureRig rig;
  for (const bool document : {true, false}) {
    // One switch is on in each round, first the document's and then the graphics'.
    ASSERT_TRUE(ok(configure(rig, 7, document, !document)));
    EXPECT_THAT(outcome(tryCard(rig)), HasSubstr("(65535)"));
    // In the second round only graphics would be encrypted. Positioning a card sends no images,
    // yet it is refused all the same.
    EXPECT_THAT(outcome(rig.job->PositionCard(&rig.actionId, &rig.alarm)),
                HasSubstr("PositionCard Failed (65535)"));
  }
  EXPECT_THAT(rig.printer.commands(Code::StartAction), IsEmpty());
}

TEST(SecureJob, LayersHeldAcrossPositionCardAreEncryptedOnce) {
  SecureRig rig;
  ASSERT_TRUE(ok(rig.addLayer(Front, Color, bitmap(24))));
  ASSERT_TRUE(ok(rig.job->PositionCard(&rig.actionId, &rig.alarm)));
  EXPECT_EQ(rig.lastJob().encryption, 1);
  // The layer is held back here and goes out with the print below.
  EXPECT_THAT(rig.lastJob().images, IsEmpty());
  ASSERT_TRUE(ok(rig.print()));
  // Had PositionCard encrypted the held layer in place, the print would have encrypted it again,
  // and the printer, which decrypts once, would not get the bitmap back.
  EXPECT_EQ(rig.lastJob().images.at(0).data, bitmap(24));
}

TEST(SecureJob, StaysEncryptedWhenThePrinterAsksForItsClockFirst) {
  SecureRig rig;
  rig.printer.change([](State& state) { state.status.wantsClockSet = true; });
  // An answer over HTTP has no room for that wish.
  rig.printer.inject({.kind = FaultKind::HttpNotFound, .times = simulator::kAlways});
  EXPECT_EQ(rig.printCard().encryption, 1);
  // The count shows that the printer's wish was met on the way to the encrypted job.
  EXPECT_THAT(rig.printer.commands(Code::SetConfiguration), SizeIs(1));
}

TEST(SecureJob, NeedsTheRightPassPhrase) {
  SecureRig rig;
  // The rig's own Job makes way for a client without a pass phrase. The registry values stay set,
  // so the pass phrase is all that the client lacks.
  ASSERT_TRUE(ok(rig.job->Close()));
  Client client;
  ASSERT_TRUE(ok(client.open(rig.printer.address())));
  EXPECT_EQ(outcome(tryCard(client)),
            failure("PrintGraphicsLayers", 65020,
                    "SDK: Passphrase or security key required for requested operation.\r\n"));
  // One letter off, "stable" for "staple". Setting it succeeds, and the error comes only when a
  // job needs the keys.
  ASSERT_TRUE(ok(client.control->put_PassPhrase(_bstr_t("correct horse battery stable"))));
  EXPECT_EQ(outcome(tryCard(client)),
            failure("PrintGraphicsLayers", 16001, "Security: Invalid passkey.\r\n"));
  EXPECT_THAT(rig.printer.commands(Code::StartAction), IsEmpty());

  // The same client recovers as soon as the right phrase replaces the wrong one.
  ASSERT_TRUE(ok(client.control->put_PassPhrase(_bstr_t(kPassPhrase))));
  EXPECT_TRUE(ok(tryCard(client)));
}

TEST(SecureJob, NeedsTheRightSessionKeySuffix) {
  SecureRig rig;
  const auto named = testing::AllOf(HasSubstr("(65014)"), HasSubstr("'SessionKeySuffix'"));
  SharedValues::remove("SessionKeySuffix");
  EXPECT_THAT(outcome(tryCard(rig)), named);
  // No bytes at all, one too few and one too many; eight are needed.
  for (const std::size_t size : {0, 7, 9}) {
    SharedValues::set("SessionKeySuffix", Bytes(size));
    EXPECT_THAT(outcome(tryCard(rig)), named);
  }
  // The length is checked before anything is exchanged with the printer.
  EXPECT_THAT(rig.printer.commands(Code::KeyExchange), IsEmpty());

  // Eight bytes pass that check, but they are not the printer's, so now it is the printer that
  // refuses.
  SharedValues::set("SessionKeySuffix", Bytes(8));
  EXPECT_EQ(outcome(tryCard(rig)),
            failure("PrintGraphicsLayers", 16002, "Security: Invalid crypto key.\r\n"));
  EXPECT_THAT(rig.printer.commands(Code::StartAction), IsEmpty());

  SharedValues::set("SessionKeySuffix", simulator::kSessionKeySuffix);
  SharedValues::remove("ActionKey");  // which no job needs
  EXPECT_TRUE(ok(tryCard(rig)));
}

TEST(SecureJob, IsNotStartedAfterAnUnusableReplyAndTheNextOneIs) {
  // 18 digits, where a key has at most 16.
  const std::string overlong =
      "<diffie_hellman><printer_interim_key>0x112233445566778899</printer_interim_key>"
      "</diffie_hellman>";
  const std::pair<simulator::Fault, const char*> cases[] = {
      {{.kind = FaultKind::Canned, .command = Code::KeyExchange}, "(65007)"},
      {{.kind = FaultKind::Canned, .command = Code::KeyExchange, .data = overlong}, "(65014)"},
      {{.kind = FaultKind::Canned, .command = Code::GetSecureAction, .data = "short"}, "(65014)"},
      {{.kind = FaultKind::Oversized, .command = Code::GetSecureAction, .size = 1000}, "(65014)"},
      {{.kind = FaultKind::PrinterError, .command = Code::GetNonce}, "(3008)"},
      {{.kind = FaultKind::MalformedXml, .command = Code::GetNonce}, "(65010)"},
  };
  for (const auto& [fault, id] : cases) {
    // Each case has a new rig that holds no keys, so its first card has to go through the key
    // exchange, the fetch and the nonce, and meets the fault wherever it was put.
    SecureRig rig;
    rig.printer.inject(fault);
    EXPECT_THAT(outcome(tryCard(rig)), HasSubstr(id));
    EXPECT_THAT(rig.printer.commands(Code::StartAction), IsEmpty());
    // The failed try must leave nothing behind that stops or spoils the next job.
    EXPECT_EQ(rig.printCard().images.at(0).data, bitmap(24));
  }
}

TEST(SecureJob, IsNotStartedWithoutAKeyOrForAModelNameTooLongToSign) {
  const std::function<void(State&)> printers[] = {
      [](State& state) { state.security.hostKey.reset(); },
      [](State& state) { state.security.dataKey.reset(); },
      [](State& state) { state.identity.model = "QLT Series 8X"; },
  };
  // These run on a printer that is already protected, so each takes away or changes one thing
  // only.
  for (const auto& prepare : printers) {
    SecureRig rig({.prepare = prepare});
    EXPECT_EQ(outcome(tryCard(rig)), encryptionError("PrintGraphicsLayers"));
    EXPECT_THAT(rig.printer.commands(Code::StartAction), IsEmpty());
  }
}

TEST(SecureJob, UsesTheCallersKeyWithNeitherPassPhraseNorRegistry) {
  Rig rig({.prepare = [](State& state) { state.status.encryptionEnabled = true; }});
  // Three bytes are accepted as a key; that it is the wrong one shows only when the printer tries
  // to decrypt.
  ASSERT_TRUE(ok(rig.device->put_PrinterEncryptionKey(_variant_t(L"01-02-03"))));
  // Under a wrong key the padding is right by chance now and then.
  EXPECT_THAT(outcome(tryCard(rig)), AnyOf(HasSubstr("(1012)"), HasSubstr("(1003)")));
  EXPECT_THAT(rig.printer.jobs(), IsEmpty());

  ASSERT_TRUE(ok(rig.device->put_PrinterEncryptionKey(
      _variant_t(L"0F-D1-E2-C3-B4-00-96-87-78-69-5A-4B-3C-2D-1E-F0"))));
  EXPECT_EQ(rig.printCard().encryption, 1);
}

TEST(SecureJob, AnEmptyKeyHasKeysThatWereChangedFetchedAgain) {
  SecureRig rig;
  rig.printCard();
  // The printer's key changes without the client knowing, so the next job is signed with the old
  // one.
  rig.printer.change([](State& state) { state.security.hostKey = simulator::Key{1}; });
  EXPECT_EQ(outcome(tryCard(rig)),
            failure("PrintGraphicsLayers", 16005, "Security: Invalid HMAC.\r\n"));
  // The changed key is the host key, not the encryption key, so an empty text has to drop all the
  // keys that are held. The pass phrase then fetches them anew.
  ASSERT_TRUE(ok(rig.device->put_PrinterEncryptionKey(_variant_t(L""))));
  EXPECT_TRUE(ok(tryCard(rig)));
}

TEST(SecureJob, ACalibrationTableIsAuthenticatedAndNotEncrypted) {
  SecureRig rig;
  ASSERT_TRUE(ok(rig.device->LoadCalibrationTableData(_bstr_t("<cal_lut/>"), &rig.alarm)));
  // The printer wants its jobs authenticated, so accepting the table shows that it was; the label
  // shows that it was not encrypted.
  EXPECT_EQ(rig.lastJob().document, "<cal_lut/>");
  EXPECT_EQ(rig.lastJob().encryption, 0);
}

TEST(SecureJob, FirmwareIsAuthenticatedWithFreshKeysAndNotEncrypted) {
  const std::string firmware = "a firmware image, as it is in its file";
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "secure.bin";
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // read.
  std::ofstream(file, std::ios::binary) << firmware;
  SecureRig rig;
  rig.printCard();
  // A card would fail now with the keys that are held, as the test of the empty key shows. The
  // upgrade succeeds because it fetches its own.
  rig.printer.change([](State& state) { state.security.hostKey = simulator::Key{1}; });

  ASSERT_TRUE(ok(rig.device->UpgradeFirmware(_bstr_t(file.c_str()), &rig.alarm)));
  EXPECT_EQ(asText(rig.lastJob().firmware), firmware);

  ASSERT_TRUE(ok(rig.control->put_PassPhrase(_bstr_t("correct horse battery stable"))));
  EXPECT_THAT(outcome(rig.device->UpgradeFirmware(_bstr_t(file.c_str()), &rig.alarm)),
              HasSubstr("(16001)"));
  // The card and the first upgrade. The second stopped at its fetch, although keys from before
  // were there to use.
  EXPECT_THAT(rig.printer.commands(Code::StartAction), SizeIs(2));
}

}  // namespace
}  // namespace tavrin::test
