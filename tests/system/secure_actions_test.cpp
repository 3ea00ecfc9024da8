// The printer's lock and secure memory, the caller's keys, and where no secret may show.
#include <fmt/core.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "support/event_capture.h"
#include "system/secure_fixture.h"

namespace tavrin::test {
namespace {

using simulator::asText;
using testing::AllOf;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

// The zero in the middle matters: a reader that took the bytes as a C string would stop after six
// of the sixteen.
const Bytes kLockKey = {0xC4, 0x7A, 0x19, 0xE8, 0x55, 0x3B, 0x00, 0xD2,
                        0x91, 0x6F, 0xAE, 0x03, 0x48, 0xBD, 0x27, 0xF6};

// A failed read is reported but does not stop the caller, because ASSERT macros can't be used in a
// function that returns a value.
bool isLocked(const Rig& rig) {
  VARIANT_BOOL locked = VARIANT_FALSE;
  EXPECT_TRUE(ok(rig.device->get_IsPrinterLocked(&locked)));
  return locked == VARIANT_TRUE;
}

HRESULT lock(Rig& rig) { return rig.device->LockPrinter(&rig.alarm); }
HRESULT unlock(Rig& rig) { return rig.device->UnlockPrinter(30, &rig.alarm); }

HRESULT writeMemory(Rig& rig, const std::string& document = "<nvmem/>") {
  return rig.device->SetNVMEMData(_bstr_t(document.c_str()), &rig.alarm);
}

TEST(SecureActions, TheFlagsAreReadAfreshEachTime) {
  Rig rig;
  // The two flags are set opposite to each other, so getters that were swapped would fail. The
  // second round turns both over, so an answer kept from the first would fail too.
  for (const bool authenticates : {true, false}) {
    rig.printer.change([&](State& state) {
      state.status.authenticationEnabled = authenticates;
      state.status.encryptionEnabled = !authenticates;
    });
    // 1 is neither VARIANT_TRUE, which is -1, nor VARIANT_FALSE, so a getter that reports success
    // without writing its result is caught.
    VARIANT_BOOL flag = 1;
    ASSERT_TRUE(ok(rig.device->get_AuthenticationEnabled(&flag)));
    EXPECT_EQ(flag, authenticates ? VARIANT_TRUE : VARIANT_FALSE);
    ASSERT_TRUE(ok(rig.device->get_EncryptionEnabled(&flag)));
    EXPECT_EQ(flag, authenticates ? VARIANT_FALSE : VARIANT_TRUE);
  }
}

TEST(SecureActions, LockAndUnlockWithTheKeyThatThePassPhraseFetches) {
  SecureRig rig;
  ASSERT_TRUE(ok(lock(rig)));
  EXPECT_TRUE(isLocked(rig));
  ASSERT_TRUE(ok(unlock(rig)));
  EXPECT_FALSE(isLocked(rig));
  EXPECT_EQ(rig.printer.inspect([](const State& state) { return state.security.unlockTimeout; }),
            30);
  // The unlock has to reuse the key that the lock fetched: two actions, one fetch.
  EXPECT_THAT(rig.printer.commands(Code::GetSecureAction), SizeIs(1));
}

TEST(SecureActions, TheCallersLockKeyWorksInEveryFormAndAWrongOneIsRefused) {
  const SharedValues values;
  Rig rig;
  // The registry values are there, but neither a pass phrase nor a lock key has been given, so
  // there is nothing to get a key from.
  EXPECT_THAT(outcome(lock(rig)), HasSubstr("(65020)"));
  for (const _variant_t& key :
       {byteArray(kLockKey), _variant_t(L"c47a19e8553b00d2916fae0348bd27f6"),
        _variant_t(L"C47A19E8-553B00D2-916FAE03-48BD27F6")}) {
    ASSERT_TRUE(ok(rig.device->put_PrinterLockKey(key)));
    ASSERT_TRUE(ok(lock(rig)));
    // Fifteen bytes are accepted here, and it is the printer that refuses the result. The wrong
    // key is then still held when the next round begins, so no form of the right key can pass on
    // the strength of the one before it. The printer also stays locked, so from the second round
    // on, the lock is asked of a locked printer.
    ASSERT_TRUE(ok(rig.device->put_PrinterLockKey(byteArray(std::span(kLockKey).first(15)))));
    EXPECT_EQ(outcome(unlock(rig)), failure("UnlockPrinter", 16005, "Security: Invalid HMAC.\r\n"));
    EXPECT_TRUE(isLocked(rig));
  }
}

// A script passes its variable by reference. Each key is the printer's, so that only one that was
// read as it was given locks the printer or encrypts a card that it takes.
TEST(SecureActions, TheKeysComeFromAScriptsVariable) {
  const SharedValues values;
  // Encryption is switched on without a pass phrase, so the data key can only be the one that the
  // property is given below.
  Rig rig({.prepare = [](State& state) { state.status.encryptionEnabled = true; }});
  _variant_t lockText(L"c47a19e8553b00d2916fae0348bd27f6");
  _variant_t lockBytes = byteArray(kLockKey);
  for (_variant_t* key : {&lockText, &lockBytes}) {
    ASSERT_TRUE(
        ok(invoke(rig.device.Get(), L"PrinterLockKey", DISPATCH_PROPERTYPUT, {variableOf(*key)})));
    ASSERT_TRUE(ok(lock(rig)));
    ASSERT_TRUE(ok(unlock(rig)));
  }

  _variant_t dataText(L"0F-D1-E2-C3-B4-00-96-87-78-69-5A-4B-3C-2D-1E-F0");
  _variant_t dataBytes = byteArray(Bytes{0x0F, 0xD1, 0xE2, 0xC3, 0xB4, 0x00, 0x96, 0x87, 0x78, 0x69,
                                         0x5A, 0x4B, 0x3C, 0x2D, 0x1E, 0xF0});
  for (_variant_t* key : {&dataText, &dataBytes}) {
    ASSERT_TRUE(ok(invoke(rig.device.Get(), L"PrinterEncryptionKey", DISPATCH_PROPERTYPUT,
                          {variableOf(*key)})));
    EXPECT_EQ(rig.printCard().encryption, 1);
  }
}

TEST(SecureActions, AMalformedKeyIsRefusedAndLeavesTheOneThatIsHeld) {
  // The variant claims to be a byte array but has no array behind it.
  _variant_t nullArray;
  V_VT(&nullArray) = VT_ARRAY | VT_UI1;
  V_ARRAY(&nullArray) = nullptr;
  // Two dimensions of four make sixteen elements, the right number for a key, so only the shape
  // can be the reason for the refusal. The variant owns the array and destroys it.
  SAFEARRAYBOUND bounds[] = {{4, 0}, {4, 0}};
  _variant_t square;
  V_VT(&square) = VT_ARRAY | VT_UI1;
  V_ARRAY(&square) = SafeArrayCreate(VT_UI1, 2, bounds);
  // Both of these are one too long: 33 digits where 32 spell sixteen bytes, and 17 bytes.
  const _variant_t digits33(L"000000000000000000000000000000001");
  const _variant_t bytes17 = byteArray(Bytes(17, 1));

  SecureRig rig;
  // This card has the keys fetched. The lock and the second card after the refusals must still
  // work with them, which the single fetch counted at the end proves.
  rig.printCard();
  // The list's type is spelled out because the pointers differ in constness, and no common type
  // could be deduced from them.
  for (const VARIANT* key :
       std::initializer_list<const VARIANT*>{&nullArray, &square, &digits33, &bytes17}) {
    EXPECT_THAT(outcome(rig.device->put_PrinterLockKey(*key)), HasSubstr("(65008)"));
    EXPECT_THAT(outcome(rig.device->put_PrinterEncryptionKey(*key)), HasSubstr("(65008)"));
  }
  EXPECT_TRUE(ok(lock(rig)));
  rig.printCard();
  EXPECT_THAT(rig.printer.commands(Code::GetSecureAction), SizeIs(1));
}

TEST(SecureActions, AFailedFetchLeavesTheKeysThatAreHeld) {
  // This runs after the printer has been protected, so the lock key alone is missing from what a
  // fetch brings.
  SecureRig rig({.prepare = [](State& state) { state.security.lockKey.reset(); }});
  EXPECT_EQ(outcome(lock(rig)), failure("LockPrinter", 65014, "SDK: Encryption error.\r\n"));
  // No lock key is held after the first try, so the next lock fetches again and meets this reply.
  rig.printer.inject(
      {.kind = FaultKind::Canned, .command = Code::GetSecureAction, .data = "short"});
  EXPECT_THAT(outcome(lock(rig)), HasSubstr("(65014)"));
  rig.printCard();
  // Both fetches belong to the locks. The card was printed with the keys that came with the first,
  // which the short second reply did not discard.
  EXPECT_THAT(rig.printer.commands(Code::GetSecureAction), SizeIs(2));
}

// The modulus that the Job's first key exchange sent, which its later ones use too.
std::uint64_t modulusOf(const Rig& rig) {
  const std::string request = rig.printer.commands(Code::KeyExchange).at(0).text();
  // The search ends behind the 0x, and the sixteen digits read from there make 64 bits.
  const std::string_view tag = "<modulus>0x";
  return std::stoull(request.substr(request.find(tag) + tag.size(), 16), nullptr, 16);
}

// A printer, or anybody on the wire, that answers with one of these knows the session key.
TEST(SecureActions, RefuseAPrinterKeyThatFixesTheSessionKey) {
  // Each Job makes a group of its own; below 2^63 the modulus can be doubled in a key's 16 digits.
  std::optional<SecureRig> rig;
  std::uint64_t modulus = 0;
  // Zero stands for no modulus yet. The loop ends at the first one whose top bit is clear, or
  // gives up after 64 tries, which the assertion below then reports.
  for (int tries = 0; tries < 64 && (modulus == 0 || modulus >> 63 != 0); ++tries) {
    // This destroys the rig of the last try and builds a new one, whose Job makes another group.
    rig.emplace();
    ASSERT_TRUE(ok(lock(*rig)));
    modulus = modulusOf(*rig);
  }
  ASSERT_EQ(modulus >> 63, 0U);

  // Modulo the modulus these are 0, 1, -1 and 0, and their powers stay among 0, 1 and -1 whatever
  // the secret exponent is. With a modulus of 23 the keys would be 23, 24, 22 and 46, which reduce
  // to 0, 1, 22 and 0; any power of 22 is 1 or 22.
  for (const std::uint64_t key : {modulus, modulus + 1, modulus - 1, 2 * modulus}) {
    rig->printer.inject({.kind = FaultKind::Canned,
                         .command = Code::KeyExchange,
                         .data = fmt::format("<diffie_hellman><printer_interim_key>0x{:016x}"
                                             "</printer_interim_key></diffie_hellman>",
                                             key)});
    EXPECT_EQ(outcome(unlock(*rig)), failure("UnlockPrinter", 65014, "SDK: Encryption error.\r\n"))
        << std::hex << key;
  }
  // The one action is the lock from the loop above, so none of the refused unlocks got as far as
  // the printer.
  EXPECT_THAT(rig->printer.commands(Code::SecureAction), SizeIs(1));
  EXPECT_TRUE(isLocked(*rig));
  // The same Job succeeds once the printer answers properly, so the refusals have not spoiled it.
  ASSERT_TRUE(ok(unlock(*rig)));
  EXPECT_FALSE(isLocked(*rig));
}

TEST(SecureActions, StopAtAFailedNonceRequest) {
  SecureRig rig;
  // The plus turns the lambda into a plain function pointer, the type that lock and unlock have,
  // which the list needs. The lambda itself is there to fill in the default document.
  for (const auto action : {lock, unlock, +[](Rig& target) { return writeMemory(target); }}) {
    rig.printer.inject({.kind = FaultKind::PrinterError, .command = Code::GetNonce});
    EXPECT_THAT(outcome(action(rig)), HasSubstr("(3008)"));
  }
  // Without a nonce, neither the action nor the document may be sent.
  EXPECT_THAT(rig.printer.commands(Code::SecureAction), IsEmpty());
  EXPECT_THAT(rig.printer.commands(Code::SetSecureMemory), IsEmpty());
}

TEST(SecureMemory, RoundTrips) {
  const SharedValues values;
  Rig rig;
  OutText nothing;
  // Nothing has been written yet, and that is an error rather than an empty text.
  EXPECT_THAT(outcome(rig.device->GetNVMEMData(&nothing, &rig.alarm)), HasSubstr("(65007)"));
  // The tags take 7 and 8 characters, so 65521 between them make 65536. The second document has an
  // entity, both kinds of line end and a tab, which would change if the text were parsed and
  // written out again on its way.
  const std::string documents[] = {"<nvmem>" + std::string(65'521, 'x') + "</nvmem>",  // the most
                                   "<nvmem owner=\"A &amp; B\">\r\n\t1</nvmem>\n"};
  for (const std::string& document : documents) {
    ASSERT_TRUE(ok(writeMemory(rig, document)));
    OutText read;
    ASSERT_TRUE(ok(rig.device->GetNVMEMData(&read, &rig.alarm)));
    // Compared outside EXPECT_EQ so that a mismatch doesn't print 64 KiB twice.
    EXPECT_TRUE(read.str() == document);
  }
}

TEST(SecureMemory, IsWrittenOnlyWithTheRightActionKey) {
  SecureRig rig;
  // The message has to name the registry value, which is the same whether it is absent or has the
  // wrong length.
  const auto named = AllOf(HasSubstr("(65014)"), HasSubstr("'ActionKey'"));
  SharedValues::remove("ActionKey");
  EXPECT_THAT(outcome(writeMemory(rig)), named);
  SharedValues::set("ActionKey", Bytes(17, 1));
  EXPECT_THAT(outcome(writeMemory(rig)), named);
  // The value is checked before the printer is asked for a nonce.
  EXPECT_THAT(rig.printer.commands(Code::GetNonce), IsEmpty());

  // This one has the right length and the wrong content, which only the printer can tell. It
  // refuses before the document is sent.
  SharedValues::set("ActionKey", Bytes(16, 1));
  EXPECT_EQ(outcome(writeMemory(rig)),
            failure("SetNVMEMData", 16005, "Security: Invalid HMAC.\r\n"));
  EXPECT_THAT(rig.printer.commands(Code::SetSecureMemory), IsEmpty());
}

// Without case, hyphens and zero bytes, so that one search finds a text however it is spelled,
// and in UTF-16 too.
std::string folded(std::string_view text) {
  std::string result;
  for (const char character : text) {
    // "C47A-19E8" becomes "c47a19e8", and the UTF-16 bytes of a Latin text become the text itself.
    // Secrets go through the same folding, so a key with a zero byte in it is still found.
    if (character == '\0' || character == '-') continue;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // raw bytes can give.
    result += static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
  }
  return result;
}

// Looks for the first half of each key, as bytes and as digits.
void expectNoSecretIn(const char* place, const std::string& text) {
  // A search through nothing would succeed, so an empty text counts as a failure.
  ASSERT_THAT(text, Not(IsEmpty())) << place;
  const std::string searched = folded(text);
  const auto expectAbsent = [&](std::string_view secret) {
    EXPECT_EQ(searched.find(folded(secret)), std::string::npos) << secret << " in " << place;
  };
  expectAbsent("correct horse");
  for (const char* digits :
       {"9CC2AE8A1BA7A93D" /* the pass key */, "A1B2C300E5F60718", "0FD1E2C3B4009687",
        "C47A19E8553B00D2", "5100E73C9A42D86F", "53696D756C617465" /* the action key */}) {
    expectAbsent(digits);
    // The zeros fill the half key up to the length that toKey is given. Folding drops those zero
    // bytes again, so what is searched for is the first half alone.
    const auto key = simulator::toKey(digits + std::string(16, '0')).value_or(simulator::Key{});
    expectAbsent(asText(key));
  }
}

std::string trafficOf(const Rig& rig) {
  std::string all;
  for (const simulator::Traffic& traffic : rig.printer.connections()) {
    all.append(asText(traffic.received)).append(asText(traffic.sent));
  }
  return all;
}

std::string filesOfTheLibrary() {
  std::ostringstream all;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(settingsPath().parent_path())) {
    // The path goes in as well, so that a secret in a file's name would be found.
    all << entry.path();
    // The temporary stream lives until the end of this statement, so its buffer is still there
    // while it is copied.
    std::copy(std::istreambuf_iterator<char>(std::ifstream(entry.path(), std::ios::binary).rdbuf()),
              {}, std::ostreambuf_iterator<char>(all));
  }
  return all.str();
}

TEST(Secrets, ShowInNoTrafficErrorEventOrFile) {
  SecureRig rig;
  // The rig has to come first, since GetModuleHandleW finds only a module that is already loaded.
  const EventCapture events(GetModuleHandleW(L"TavrinPrinter.dll"));
  ASSERT_TRUE(ok(rig.job->put_EventLogLevel(ErrorAlarmEvents)));
  const auto encode = [](Rig& target) {
    return target.job->MagDataOnly(1, _bstr_t("CARDHOLDER"), nullptr, nullptr, &target.actionId,
                                   &target.alarm);
  };

  std::string errors;
  // Each step must fail, and the text of its error is kept for the search.
  const auto fail = [&](HRESULT result) {
    EXPECT_TRUE(FAILED(result));
    errors += outcome(result);
  };
  // The three refused values each contain a secret that is searched for below. The two keys have
  // 34 digits, one byte too many.
  fail(rig.control->put_PassPhrase(_bstr_t("correct horse")));
  fail(rig.device->put_PrinterLockKey(_variant_t(L"C47A19E8553B00D2916FAE0348BD27F600")));
  fail(rig.device->put_PrinterEncryptionKey(_variant_t(L"0FD1E2C3B400968778695A4B3C2D1EF000")));
  // One failure at each command, so that errors and events arise at every one of these stages.
  for (const Code code : {Code::KeyExchange, Code::GetSecureAction, Code::GetNonce,
                          Code::StartAction, Code::EndAction}) {
    rig.printer.inject({.kind = FaultKind::BadEcho, .command = code});
    fail(encode(rig));
  }
  // Two times, once for the lock and once for the memory.
  rig.printer.inject({.kind = FaultKind::PrinterError, .command = Code::SecureAction, .times = 2});
  fail(lock(rig));
  fail(writeMemory(rig));

  ASSERT_TRUE(ok(encode(rig)));
  // The printer could read the cardholder's name after decryption. Without this, its absence from
  // the traffic would prove nothing.
  ASSERT_THAT(rig.lastJob().document, HasSubstr("CARDHOLDER"));
  rig.printCard();
  ASSERT_TRUE(ok(lock(rig)));
  ASSERT_TRUE(ok(unlock(rig)));
  ASSERT_TRUE(ok(writeMemory(rig)));

  std::string records;
  for (const EventRecord& record : events.records()) {
    for (const std::string& insert : record.inserts) records += insert;
    records += asText(record.data);
  }
  expectNoSecretIn("the traffic", trafficOf(rig));
  expectNoSecretIn("the errors", errors);
  expectNoSecretIn("the events", records);
  expectNoSecretIn("the files", filesOfTheLibrary());
  EXPECT_THAT(trafficOf(rig), Not(HasSubstr("CARDHOLDER")));
}

}  // namespace
}  // namespace tavrin::test
