// What becomes of a caller's texts on their way to the printer, which takes a byte for each
// character.
#include <fmt/core.h>

#include <functional>

#include "system/device_fixture.h"

namespace tavrin::test {
namespace {

using testing::IsEmpty;

// Only the address, the two network names, the security and the key vary between tests; the other
// settings go as NoChange or null. A null text becomes a null BSTR, so a row can leave out all but
// the text under test and the refusal can only be about that one.
HRESULT joinNetwork(Rig& rig, const wchar_t* ipAddress, const wchar_t* ssid, const wchar_t* bssid,
                    WirelessSecurityTypeEnum security, WirelessCryptoTypeEnum crypto,
                    const _variant_t& key) {
  return rig.device->SetWirelessParams(NoChange, NoChange, _bstr_t(ipAddress), nullptr, nullptr,
                                       NoChange, security, crypto, _bstr_t(ssid), _bstr_t(bssid),
                                       key, 0, &rig.alarm);
}

// Each helper below fetches the interface anew, so what they compare does not hang on the state of
// a single pointer.
ComPtr<ICustomMagSettings> tracksOf(Rig& rig) {
  ComPtr<ICustomMagSettings> tracks;
  EXPECT_TRUE(ok(rig.control->get_CustomMagSettings(&tracks)));
  return tracks;
}

// The format goes along with the two texts. Since sentinels reads it back as well, a refused call
// that kept only the format would show too, unless Hex was set already.
HRESULT setSentinels(Rig& rig, const wchar_t* start, const wchar_t* end) {
  return tracksOf(rig)->SetMagTrackSentinelFormat(MagTrack1, Hex, _bstr_t(start), _bstr_t(end));
}

// Joins all that SetMagTrackSentinelFormat can change into one text, so that one comparison covers
// it. The unary plus makes the enumerator an integer, which fmt can print.
std::string sentinels(Rig& rig) {
  MagDataFormatEnum format{};
  OutText start;
  OutText end;
  EXPECT_TRUE(ok(tracksOf(rig)->GetMagTrackSentinelFormat(MagTrack1, &format, &start, &end)));
  return fmt::format("{} {} {}", +format, start.str(), end.str());
}

// Narrowed, each of these texts would lose a character's high byte: U+0141 would become "A",
// U+0131 and U+0130 "1" and "0", and U+0100 a NUL inside the document.
TEST(CallerTexts, AreRefusedWhereTheirBytesWouldSaySomethingElse) {
  // The member is the name that the failure reports, which for a property differs from the method
  // called: put_PassPhrase reports SetPassPhrase.
  const struct {
    const char* member;
    std::function<HRESULT(Rig&)> call;
    const char* text;
    // Refusal normally comes before any command is sent, so a row says so only where the printer
    // does get one.
    bool asksThePrinter = false;
  } cases[] = {
      {"SetWirelessParams",
       [](Rig& rig) {
         // Cut to low bytes, 0141 00F3 0064 017A gives 41 F3 64 7A, a well-formed name of another
         // network.
         return joinNetwork(rig, nullptr, L"\u0141\u00F3d\u017A", nullptr, WPA2, CCMP, L"password");
       },
       "Argument 'ssid' has an invalid character."},
      {"SetWirelessParams",
       [](Rig& rig) {
         return joinNetwork(rig, nullptr, L"\u4E2D\u6587", nullptr, Open, NoCrypto, {});
       },
       "Argument 'ssid' has an invalid character."},
      {"SetWirelessParams",
       [](Rig& rig) {
         // The network name is plain here, so the refusal must come from the key. Its ten
         // characters lie within the 8 to 63 of a WPA passphrase, so its length is no reason to
         // refuse it.
         return joinNetwork(rig, nullptr, L"Lodz", nullptr, WPA2, CCMP, L"\u0141odz-2024!");
       },
       "Argument 'wirelessKey' has an invalid character."},
      {"SetWirelessParams",
       [](Rig& rig) {
         return joinNetwork(rig, nullptr, nullptr, nullptr, WEP40, RC4, L"ab\u0100de");
       },
       "Argument 'wirelessKey' has an invalid character."},
      {"SetWirelessParams",
       [](Rig& rig) {
         return joinNetwork(rig, L"\u0131\u0130", nullptr, nullptr, Open, NoCrypto, {});
       },
       "Argument 'ipAddress' has an invalid character."},
      {"SetWirelessParams",
       [](Rig& rig) {
         // The last character would narrow to "A" and complete a valid hardware address.
         return joinNetwork(rig, nullptr, nullptr, L"00:11:22:33:44:5\u0141", Open, NoCrypto, {});
       },
       "Argument 'bssid' has an invalid character."},
      {"SetNetworkParams",
       [](Rig& rig) {
         return rig.device->SetNetworkParams(_bstr_t(L"\u0131\u0130"), nullptr, nullptr, NoChange,
                                             &rig.alarm);
       },
       "Argument 'ipAddress' has an invalid character."},
      {"SetNetworkParams",
       [](Rig& rig) {
         // Narrowed, the last character would be "0" and the whole an ordinary subnet mask.
         return rig.device->SetNetworkParams(nullptr, _bstr_t(L"255.255.255.\u0130"), nullptr,
                                             NoChange, &rig.alarm);
       },
       "Argument 'submask' has an invalid character."},
      {"SetNetworkParams",
       [](Rig& rig) {
         return rig.device->SetNetworkParams(nullptr, nullptr, _bstr_t(L"10.0.0.\u0131"), NoChange,
                                             &rig.alarm);
       },
       "Argument 'gateway' has an invalid character."},
      // As before, the printer is asked whether another host holds it first.
      {"MagDataOnly",
       [](Rig& rig) {
         // Both characters would narrow to "A", which track 1 can hold, so only a check of the
         // wide text can refuse this one.
         return rig.job->MagDataOnly(1, _bstr_t(L"A\u0141"), nullptr, nullptr, &rig.actionId,
                                     &rig.alarm);
       },
       "Track 1 data is invalid.", true},
      {"SetMagTrackSentinelFormat", [](Rig& rig) { return setSentinels(rig, L"\u0141", L"?"); },
       "Argument 'start' has an invalid character."},
      {"SetMagTrackSentinelFormat", [](Rig& rig) { return setSentinels(rig, L"%", L"\u013F"); },
       "Argument 'end' has an invalid character."},
      {"BuildOCPMessage",
       [](Rig& rig) {
         return rig.device->BuildOCPMessage(1, _bstr_t(L"\u0141\u00F3d\u017A"), 0, 0, 0, 0);
       },
       "Argument 'message' has an invalid character."},
      {"SetConfiguration",
       [](Rig& rig) {
         return rig.device->SetConfiguration(_bstr_t(L"<configuration>\u0141</configuration>"),
                                             &rig.alarm);
       },
       "Argument 'xmlConfigData' has an invalid character."},
      {"SetNVMEMData",
       [](Rig& rig) {
         return rig.device->SetNVMEMData(_bstr_t(L"<nvmem>\u0141</nvmem>"), &rig.alarm);
       },
       "Argument 'xmlNVMEMData' has an invalid character."},
      {"LoadCalibrationTableData",
       [](Rig& rig) {
         return rig.device->LoadCalibrationTableData(_bstr_t(L"<lut>\u0141</lut>"), &rig.alarm);
       },
       "Argument 'xmlCalibrationData' has an invalid character."},
      {"SetCustomCardConfiguration",
       [](Rig& rig) {
         return rig.device->SetCustomCardConfiguration(_bstr_t(L"<card>\u0141</card>"), &rig.alarm);
       },
       "Argument 'xmlCardConfig' has an invalid character."},
      {"SetPrinterLockKey",
       [](Rig& rig) {
         // The digits after the second escape are text. Narrowed, the two escapes would read "00"
         // and fill the key up to 32 hexadecimal digits, so neither its length nor its digits
         // would give it away.
         return rig.device->put_PrinterLockKey(
             _variant_t(L"\u0130\u0130112233445566778899AABBCCDDEEFF"));
       },
       "Argument 'lockKey' has an invalid character."},
      {"SetPrinterEncryptionKey",
       [](Rig& rig) {
         return rig.device->put_PrinterEncryptionKey(
             _variant_t(L"\u0130\u0130-11-22-33-44-55-66-77-88-99-AA-BB-CC-DD-EE-FF"));
       },
       "Argument 'encryptionKey' has an invalid character."},
      {"SetPassPhrase",
       [](Rig& rig) {
         return rig.control->put_PassPhrase(_bstr_t(L"\u0141odz-2024! and then some"));
       },
       "PassPhrase has an invalid character."},
  };
  // One rig serves all the rows. MagDataOnly reaches the printer and the rows after it expect no
  // command at all, so the loop relies on its two reads to leave the record empty for the next
  // row.
  Rig rig({.prepare = fitWireless});
  for (const auto& [member, call, text, asksThePrinter] : cases) {
    EXPECT_EQ(outcome(call(rig)), invalidArgument(member, text));
    EXPECT_EQ(!codesReceived(rig).empty(), asksThePrinter) << text;
    EXPECT_THAT(takeDocuments(rig, Code::SetConfiguration), IsEmpty()) << text;
  }
}

TEST(CallerTexts, AreNotKeptForLaterWhenRefused) {
  Rig rig;
  const std::string before = sentinels(rig);
  // The start is good and only the end is refused, so a setter that stored each text as soon as it
  // had checked it would be caught by the comparison that follows.
  EXPECT_THAT(outcome(setSentinels(rig, L"%", L"\u013F")), testing::HasSubstr("(65008)"));
  EXPECT_EQ(sentinels(rig), before);

  EXPECT_THAT(outcome(rig.device->BuildOCPMessage(1, _bstr_t(L"\u4E2D"), 0, 0, 0, 0)),
              testing::HasSubstr("(65008)"));
  // The complaint that there is no message is the proof that the refused one was dropped. It needs
  // a rig on which no message was built before.
  EXPECT_EQ(outcome(rig.device->DisplayOCPMessage(0, &rig.alarm)),
            invalidArgument("DisplayOCPMessage",
                            "No message available for display; use BuildOCPMessage."));
}

// Narrowed, U+0153 would become "S" and U+0135 the number 5.
TEST(CallerTexts, NameNoCardThatTheCallerDidNotName) {
  // The second type can be hit both ways: 0153 narrows to 53, its name "S", and 0135 to 35, the
  // digit of its number 5.
  Rig rig({.prepare = [](State& state) {
    state.capabilities.cardTypes = {{1, "PVC", ""}, {5, "S", ""}};
  }});
  // A valid choice comes first, so that the card printed at the end shows whether a refused name
  // moved it from type 1 to type 5.
  ASSERT_TRUE(ok(rig.control->put_CardType(_bstr_t(L"PVC"))));
  for (const wchar_t* name : {L"\u0153", L"\u0135"}) {
    EXPECT_EQ(outcome(rig.control->put_CardType(_bstr_t(name))),
              invalidArgument("SetCardType", "Invalid/Unknown card type."));
  }
  OutText information;
  EXPECT_EQ(outcome(rig.control->GetCardTypeInformation(_bstr_t(L"\u0153"), &information)),
            invalidArgument("GetCardTypeInformation", "Invalid/Unknown card type."));
  EXPECT_THAT(rig.printCard().document, testing::HasSubstr(R"(<card source="1" type="1")"));
}

// Up to U+00FF a character goes as its byte, as it always has.
TEST(CallerTexts, GoAsTheirBytesUpToU00FF) {
  Rig rig({.prepare = fitWireless});
  ASSERT_TRUE(ok(joinNetwork(rig, L"10.0.0.\u00B9", L"Caf\u00E9 \u00FF", nullptr, WEP40, RC4,
                             L"\u00E9t\u00E9\u00FF!")));
  const Texts sent = takeDocuments(rig, Code::SetConfiguration);
  // The checks below index the first document, so the test must stop here if there is none.
  ASSERT_EQ(sent.size(), 1U);
  // The bytes are single ones, not UTF-8, in which U+00E9 would be C3 A9. A \x escape runs on
  // while hexadecimal digits follow, so take care when changing the character after one.
  EXPECT_THAT(sent[0], testing::HasSubstr("<ip_address>10.0.0.\xB9</ip_address>"));
  EXPECT_THAT(sent[0], testing::HasSubstr("<ssid>Caf\xE9 \xFF</ssid>"));
  EXPECT_THAT(sent[0], testing::HasSubstr("<key>\xE9t\xE9\xFF!</key>"));
}

}  // namespace
}  // namespace tavrin::test
