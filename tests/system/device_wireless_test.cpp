/*
 * Drives the Device object's wireless members against a simulated printer and checks both what
 * reaches the printer and what comes back to the caller. Settings go in through join, setSwitches
 * or the member itself; the tests then read the XML document that was sent, or the value that the
 * printer stored. Refusals are compared as text that names the member and the reason. The rigs get
 * a radio from fitWireless before the printer is opened, except in the test that wants the calls
 * refused. Tables of cases run against one rig, so a printer keeps its settings from row to row.
 */
#include "system/device_fixture.h"

namespace tavrin::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// The defaults describe an open network with nothing else set, so a row of a table names only what
// it is about. An empty text and a channel of 0 stand for "not given". The same struct also takes
// the results of GetWirelessParams.
struct Network {
  WirelessSecurityTypeEnum security = Open;
  WirelessCryptoTypeEnum crypto = NoCrypto;
  _variant_t key;
  std::string ssid;
  std::string bssid;
  BYTE channel = 0;
};

// Sends the network's own settings and leaves the rest alone: the three switches are NoChange and
// the addresses null. Security and crypto have no such "leave it" value here, so they are part of
// each document.
HRESULT join(Rig& rig, const Network& network) {
  return rig.device->SetWirelessParams(
      NoChange, NoChange, nullptr, nullptr, nullptr, NoChange, network.security, network.crypto,
      _bstr_t(network.ssid.c_str()), _bstr_t(network.bssid.c_str()), network.key, network.channel,
      &rig.alarm);
}

// The counterpart of join: it sets the switches and gives no name, address, key or channel. Open
// with NoCrypto is a valid pair that needs no key, so nothing but a switch can cause a refusal.
HRESULT setSwitches(Rig& rig, BoolTypeEnum snmp, BoolTypeEnum dhcp, BoolTypeEnum radio) {
  return rig.device->SetWirelessParams(snmp, dhcp, nullptr, nullptr, nullptr, radio, Open, NoCrypto,
                                       nullptr, nullptr, {}, 0, &rig.alarm);
}

TEST(DeviceWireless, SendsEverySettingAndReadsItBack) {
  Rig rig({.prepare = fitWireless});
  // No argument is left at "no change", so the document shows every element and the order in which
  // they are written. The name and the key contain & and < to show that both are escaped for XML.
  ASSERT_TRUE(ok(rig.device->SetWirelessParams(
      False_BT, True_BT, _bstr_t(L"10.1.1.5"), _bstr_t(L"255.255.0.0"), _bstr_t(L"10.1.0.1"),
      False_BT, WEP40, RC4, _bstr_t(L"R&D"), _bstr_t(L"0:1:2:3:4:5"), _variant_t(L"ab<de"), 14,
      &rig.alarm)));
  EXPECT_THAT(takeDocuments(rig, Code::SetConfiguration),
              ElementsAre(document(
                  "configuration/wireless",
                  {"<snmp>disabled</snmp>", "<dhcp>enabled</dhcp>",
                   "<ip_address>10.1.1.5</ip_address>", "<subnet_mask>255.255.0.0</subnet_mask>",
                   "<gateway>10.1.0.1</gateway>", "<radio>disabled</radio>",
                   "<security>wep40</security>", "<crypto>rc4</crypto>", "<ssid>R&amp;D</ssid>",
                   "<bssid>0:1:2:3:4:5</bssid>", "<key>ab&lt;de</key>", "<channel>14</channel>"})));

  // Reads all the settings through GetWirelessParams and puts the texts first, then the switches,
  // types and channel as one line of numbers. The key is missing because the getter has no
  // argument for it.
  const auto settings = [&] {
    std::array<VARIANT_BOOL, 3> on{};
    std::array<OutText, 5> text;
    Network network;
    EXPECT_TRUE(ok(rig.device->GetWirelessParams(
        &on[0], &on[1], &text[0], &text[1], &text[2], &on[2], &network.security, &network.crypto,
        &text[3], &text[4], &network.channel, &rig.alarm)));
    Texts all = textsOf(text);
    // The unary plus turns the enums into plain integers for formatting. In "0 -1 0, 1 1, 14" the
    // switches are SNMP off, DHCP on and radio off, then come WEP40, RC4 and the channel.
    all.push_back(fmt::format("{} {} {}, {} {}, {}", on[0], on[1], on[2], +network.security,
                              +network.crypto, network.channel));
    return all;
  };
  EXPECT_THAT(settings(), ElementsAre("10.1.1.5", "255.255.0.0", "10.1.0.1", "R&D", "0:1:2:3:4:5",
                                      "0 -1 0, 1 1, 14"));

  // The printer may spell the types in capitals although they are sent in small letters, so "WPA2"
  // and "CCMP" must still be recognised, as 4 and 3. The name is removed altogether and has to
  // read as empty text, not as a failure.
  rig.printer.change([](State& state) {
    state.configuration.set("wireless/radio", "enabled");
    state.configuration.set("wireless/security", "WPA2");
    state.configuration.set("wireless/crypto", "CCMP");
    state.configuration.remove("wireless/ssid");
  });
  EXPECT_THAT(settings(), ElementsAre("10.1.1.5", "255.255.0.0", "10.1.0.1", "", "0:1:2:3:4:5",
                                      "0 -1 -1, 4 3, 14"));

  // An open network has no key, whatever the caller gives.
  ASSERT_TRUE(ok(join(rig, {.key = L"secret"})));
  // What wasn't given leaves no element at all. An empty ssid or key element could wipe a setting
  // that the caller never meant to touch.
  EXPECT_THAT(takeDocuments(rig, Code::SetConfiguration),
              ElementsAre(document("configuration/wireless",
                                   {"<security>open</security>", "<crypto>none</crypto>"})));
}

TEST(DeviceWireless, GivesThePrinterEachKindOfKey) {
  _variant_t bytes = byteArray(Bytes{0x01, 0xAB, 0x00, 0xFF, 0x7E});
  // The variant refers to bytes and holds no copy, so bytes has to outlive the table.
  const VARIANT reference = variableOf(bytes);
  // The expected text is what the printer holds afterwards: security, crypto and key. A pass
  // phrase is turned into 64 hexadecimal digits together with the network's name, a WEP key given
  // as text is stored as it is, and bytes are written as two digits each, so 01 AB 00 FF 7E
  // becomes 01AB00FF7E. A zero byte must not end the key. The 32 raw bytes need no name, since
  // nothing is derived from them.
  const struct {
    Network network;
    std::string expected;
  } cases[] = {
      // The three test vectors of IEEE 802.11i, annex H.4.
      {{WPA, TKIP, L"password", "IEEE"},
       "wpa tkip F42C6FC52DF0EBEF9EBB4B90B38A5F902E83FE1B135A70E23AED762E9710A12E"},
      {{WPA2, CCMP, L"ThisIsAPassword", "ThisIsASSID"},
       "wpa2 ccmp 0DC0D6EB90555ED6419756B9A15EC3E3209B63DF707DD508D14581F8982721AF"},
      {{WPA2, TKIP, std::wstring(32, L'a').c_str(), std::string(32, 'Z')},
       "wpa2 tkip BECB93866BB8C3832CB777C2F559807C8C59AFCB6EAE734885001300A981CC62"},
      // The shortest and the longest pass phrase that an access point takes.
      {{WPA2, CCMP, std::wstring(8, L'p').c_str(), "Lobby"},
       "wpa2 ccmp 924C327EBA00C1B8461292BF44AD211C757D677A19A0AEFF32235CF6910E2553"},
      {{WPA2, CCMP, std::wstring(63, L'p').c_str(), "Lobby"},
       "wpa2 ccmp 92A4A6E4F96C89488701833FE1D6BB27558E7EC6AD1287B525241E20E665665B"},
      {{WPA, CCMP, byteArray(Bytes(32, 0xCC))}, "wpa ccmp " + std::string(64, 'C')},
      {{WEP40, RC4, reference}, "wep40 rc4 01AB00FF7E"},
      {{WEP104, RC4, L"thirteen long"}, "wep104 rc4 thirteen long"},
      {{WEP104, RC4, byteArray(Bytes(13, 0x11))}, "wep104 rc4 " + std::string(26, '1')},
  };
  Rig rig({.prepare = fitWireless});
  for (const auto& [network, expected] : cases) {
    EXPECT_TRUE(ok(join(rig, network)));
    // The check looks at the stored configuration and not at the document, so it also shows that
    // the printer understood what it was sent.
    const std::string received = rig.printer.inspect([](const State& state) {
      const simulator::Configuration& settings = state.configuration;
      return fmt::format("{} {} {}", settings.value("wireless/security"),
                         settings.value("wireless/crypto"), settings.value("wireless/key"));
    });
    EXPECT_EQ(received, expected);
  }
}

// A script passes its variable by reference, and a compiled Basic program its String variable.
TEST(DeviceWireless, TakesAScriptsKeyVariable) {
  _variant_t text(L"ab<de");
  _variant_t phrase(L"password");
  _variant_t bytes = byteArray(Bytes{0x01, 0xAB, 0x00, 0xFF, 0x7E});
  _bstr_t typed(L"ab<de");
  VARIANT typedText{};
  // This is a string by reference, not a variant by reference. It points at the string inside
  // typed, which must stay alive and unchanged until the last call, since copying such a variant
  // copies the pointer and not the text.
  V_VT(&typedText) = VT_BYREF | VT_BSTR;
  V_BSTRREF(&typedText) = &typed.GetBSTR();
  // The digits belong to the phrase "password" on the network "IEEE", the same pair as in the
  // table of the test before.
  const std::string derived = "F42C6FC52DF0EBEF9EBB4B90B38A5F902E83FE1B135A70E23AED762E9710A12E";
  // Each kind of key appears directly and through a reference, and both must give the same result.
  // A reference that wasn't followed would look like a variant of an unknown type.
  const struct {
    WirelessSecurityTypeEnum security;
    WirelessCryptoTypeEnum crypto;
    const wchar_t* ssid;
    _variant_t key;
    std::string expected;
  } cases[] = {
      {WEP40, RC4, L"", text, "ab<de"},
      {WEP40, RC4, L"", variableOf(text), "ab<de"},
      {WEP40, RC4, L"", typedText, "ab<de"},
      {WEP40, RC4, L"", bytes, "01AB00FF7E"},
      {WEP40, RC4, L"", variableOf(bytes), "01AB00FF7E"},
      {WPA, TKIP, L"IEEE", phrase, derived},
      {WPA, TKIP, L"IEEE", variableOf(phrase), derived},
  };
  Rig rig({.prepare = fitWireless});
  for (const auto& [security, crypto, ssid, key, expected] : cases) {
    _variant_t alarm;
    // The call goes through Invoke as a script's would, so the enums and the channel arrive as
    // longs, the texts as strings, and the alarm as the return value. Only this route shows that
    // the key reaches the member with its reference intact.
    EXPECT_TRUE(
        ok(invoke(rig.device.Get(), L"SetWirelessParams", DISPATCH_METHOD,
                  {long{NoChange}, long{NoChange}, L"", L"", L"", long{NoChange},
                   static_cast<long>(security), static_cast<long>(crypto), ssid, L"", key, 0L},
                  &alarm)));
    EXPECT_EQ(rig.printer.inspect(
                  [](const State& state) { return state.configuration.value("wireless/key"); }),
              expected);
  }
}

TEST(DeviceWireless, RefusesSettingsThatCannotWork) {
  const char* mismatch = "Security-Crypto configuration mismatch.";
  const char* keyLength = "Argument 'wirelessKey' length is not valid for selected security type.";
  // asksThePrinter tells at which stage the refusal comes. The combination, the key length and the
  // channel are judged before any traffic; the name and the BSSID only after the printer was asked
  // something.
  const struct {
    Network network;
    const char* text;
    bool asksThePrinter = false;
  } cases[] = {
      {{WPA2, RC4, L"password"}, mismatch},
      {{Open, TKIP}, mismatch},
      {{static_cast<WirelessSecurityTypeEnum>(7), CCMP}, mismatch},
      {{WEP40, RC4, L"sixsix"}, keyLength},
      {{WEP104, RC4}, keyLength},
      {{WPA, TKIP, byteArray(Bytes(31))}, keyLength},
      // No network has such a pass phrase; 64 digits would be a pre-shared key written out.
      {{WPA2, CCMP, L""}, keyLength},
      {{WPA2, CCMP, L"p"}, keyLength},
      {{WPA, TKIP, std::wstring(7, L'p').c_str()}, keyLength},
      {{WPA2, TKIP, std::wstring(64, L'C').c_str()}, keyLength},
      {{.channel = 15}, "Invalid 'channel' value: 15 - max value: 14."},
      {{.ssid = std::string(33, 'n')},
       "Invalid 'ssid' length: 33 - min value: 1, max value: 32.",
       true},
      {{.bssid = "00-11-22-33-44-55"},
       "Invalid 'bssid' value, must contain six hexadecimal numbers separated by colons.",
       true},
  };
  Rig rig({.prepare = fitWireless});
  for (const auto& [network, text, asksThePrinter] : cases) {
    EXPECT_EQ(outcome(join(rig, network)), invalidArgument("SetWirelessParams", text));
    EXPECT_EQ(!codesReceived(rig).empty(), asksThePrinter) << text;
    // Whatever the stage, no settings may have been sent. A half-valid configuration could cut the
    // printer off from the network.
    EXPECT_THAT(takeDocuments(rig, Code::SetConfiguration), IsEmpty());
  }
}

// Scripts and .NET pass True as VARIANT_TRUE, and the getters hand these switches out so. Read as
// off, it would take the printer off the network that it was reached through.
TEST(DeviceWireless, SwitchesOnForTrueInEitherForm) {
  // Each row covers one switch: the member and argument named in the error, the XML element, and a
  // call that sets this switch alone. DHCP appears twice because the wireless and the wired
  // network each have their own.
  const struct {
    const char* member;
    const char* argument;
    const char* element;
    std::function<HRESULT(Rig&, BoolTypeEnum)> set;
  } switches[] = {
      {"SetWirelessParams", "SNMPEnabled", "snmp",
       [](Rig& rig, BoolTypeEnum on) { return setSwitches(rig, on, NoChange, NoChange); }},
      {"SetWirelessParams", "dhcpEnabled", "dhcp",
       [](Rig& rig, BoolTypeEnum on) { return setSwitches(rig, NoChange, on, NoChange); }},
      {"SetWirelessParams", "radioEnabled", "radio",
       [](Rig& rig, BoolTypeEnum on) { return setSwitches(rig, NoChange, NoChange, on); }},
      {"SetNetworkParams", "dhcpEnabled", "dhcp",
       [](Rig& rig, BoolTypeEnum on) {
         return rig.device->SetNetworkParams(nullptr, nullptr, nullptr, on, &rig.alarm);
       }},
  };
  // Both -1 and 1 mean on, 0 means off, and 2 leaves the switch alone, which shows as a missing
  // element.
  const std::pair<int, std::string> values[] = {
      {-1, "enabled"}, {0, "disabled"}, {1, "enabled"}, {2, ""}};
  Rig rig({.prepare = fitWireless});
  for (const auto& [member, argument, element, set] : switches) {
    SCOPED_TRACE(argument);
    for (const auto& [value, written] : values) {
      // Values such as -1 aren't listed in the enum, so unlisted makes them from the number. A
      // caller can pass them all the same, because COM doesn't check the range of an enum.
      ASSERT_TRUE(ok(set(rig, unlisted<BoolTypeEnum>(value)))) << value;
      const Texts sent = takeDocuments(rig, Code::SetConfiguration);
      // A document goes out even when the switch is left alone. Stopping here otherwise also
      // protects the accesses to sent[0].
      ASSERT_EQ(sent.size(), 1U);
      if (written.empty()) {
        EXPECT_THAT(sent[0], Not(HasSubstr(fmt::format("<{}>", element))));
      } else {
        EXPECT_THAT(sent[0], HasSubstr(fmt::format("<{0}>{1}</{0}>", element, written))) << value;
      }
    }
    // The first number beyond the known values must be refused before anything is sent, and the
    // message has to name the argument that is wrong.
    EXPECT_EQ(outcome(set(rig, unlisted<BoolTypeEnum>(3))),
              invalidArgument(member, fmt::format("Argument '{}' is invalid.", argument)));
    EXPECT_THAT(codesReceived(rig), IsEmpty());
  }
}

TEST(DeviceWireless, TakesBackTheSwitchesThatItHandsOut) {
  // SNMP and the wired DHCP are turned off while the wireless DHCP stays on, so mixing up the two
  // DHCP settings would change the result.
  Rig rig({.prepare = [](State& state) {
    fitWireless(state);
    state.configuration.set("wireless/snmp", "disabled");
    state.configuration.set("ethernet/dhcp", "disabled");
  }});
  std::array<VARIANT_BOOL, 4> on{};
  std::array<OutText, 9> text;
  WirelessSecurityTypeEnum security{};
  WirelessCryptoTypeEnum crypto{};
  BYTE channel = 0;
  ASSERT_TRUE(ok(rig.device->GetWirelessParams(&on[0], &on[1], &text[0], &text[1], &text[2], &on[2],
                                               &security, &crypto, &text[3], &text[4], &channel,
                                               &rig.alarm)));
  ASSERT_TRUE(
      ok(rig.device->GetNetworkParams(&text[5], &text[6], &text[7], &text[8], &on[3], &rig.alarm)));
  ASSERT_THAT(on, ElementsAre(VARIANT_FALSE, VARIANT_TRUE, VARIANT_TRUE, VARIANT_FALSE));

  // Hands the getter's value on without translating it: VARIANT_TRUE arrives as -1, not as the
  // enum's own value for true. This is what a script does when it passes on what it has read.
  const auto as = [](VARIANT_BOOL value) { return unlisted<BoolTypeEnum>(value); };
  // Writing back what was read must leave the printer as it was. The getter gives no key, so none
  // can be passed back here.
  ASSERT_TRUE(ok(rig.device->SetWirelessParams(as(on[0]), as(on[1]), nullptr, nullptr, nullptr,
                                               as(on[2]), security, crypto, nullptr, nullptr, {},
                                               channel, &rig.alarm)));
  ASSERT_TRUE(ok(rig.device->SetNetworkParams(nullptr, nullptr, nullptr, as(on[3]), &rig.alarm)));
  EXPECT_EQ(rig.printer.inspect([](const State& state) {
    const auto& settings = state.configuration;
    return fmt::format("{} {} {} {}", settings.value("wireless/snmp"),
                       settings.value("wireless/dhcp"), settings.value("wireless/radio"),
                       settings.value("ethernet/dhcp"));
  }),
            "disabled enabled enabled disabled");
}

TEST(DeviceWireless, NeedsAPrinterWithARadio) {
  Rig rig;
  // The members fail with the same code and text, so the helper takes just the name. The property
  // is called as get_WirelessMACAddress but reports itself as GetWirelessMACAddress.
  const auto refused = [](HRESULT result, const char* member) {
    EXPECT_EQ(outcome(result), failure(member, 65024, "SDK: Wi-Fi not available.\r\n"));
  };
  _variant_t lines;
  OutText text;
  Network network;
  // One place serves for all three switches, and one text for several results, because nothing
  // useful is expected in them.
  auto* on = spare<VARIANT_BOOL>();
  refused(join(rig, {}), "SetWirelessParams");
  refused(
      rig.device->GetWirelessParams(on, on, &text, &text, &text, on, &network.security,
                                    &network.crypto, &text, &text, &network.channel, &rig.alarm),
      "GetWirelessParams");
  refused(rig.device->GetWirelessStatus(&lines, &rig.alarm), "GetWirelessStatus");
  refused(rig.device->GetWirelessRadioStatus(&lines, &rig.alarm), "GetWirelessRadioStatus");
  refused(rig.device->ScanWirelessAccessPoints(1, &text, &rig.alarm), "ScanWirelessAccessPoints");
  refused(rig.device->get_WirelessMACAddress(&text), "GetWirelessMACAddress");
  // Whether a radio is fitted is learned from the capabilities, read once for all six calls. No
  // wireless command may reach a printer that can't carry it out.
  EXPECT_THAT(codesReceived(rig), ElementsAre(Code::GetCapabilities));
}

TEST(DeviceWireless, ReportsOnTheLinkAndTheRadio) {
  Rig rig({.prepare = fitWireless});
  _variant_t lines;
  EXPECT_TRUE(ok(rig.device->GetWirelessStatus(&lines, &rig.alarm)));
  EXPECT_THAT(textsOf(lines),
              ElementsAre("State: connected", "SSID: Badges", "ReceiveSignalStrength: -52",
                          "BytesReceived: 81000", "BytesSent: 9400"));
  // The variant still holds the list from the call before, which has to be replaced: a leftover
  // line would break the exact comparison.
  EXPECT_TRUE(ok(rig.device->GetWirelessRadioStatus(&lines, &rig.alarm)));
  EXPECT_THAT(textsOf(lines), ElementsAre("Failed: 1", "Retry: 12", "TxFrame: 640"));
  EXPECT_EQ(get(rig, "WirelessMACAddress"), "02:00:5E:10:00:02");
}

TEST(DeviceWireless, ScansUntilThePrinterListsAnAccessPoint) {
  Rig rig({.prepare = fitWireless});
  OutText list;
  // The number of iterations is passed on to the printer as an attribute, and a single scan
  // command is sent however often the list is asked for.
  ASSERT_TRUE(ok(rig.device->ScanWirelessAccessPoints(20, &list, &rig.alarm)));
  EXPECT_THAT(list.str(), HasSubstr("<ssid>Visitors</ssid>"));
  EXPECT_THAT(takeDocuments(rig, Code::DeviceControl),
              ElementsAre(document("device_control", {R"(<radio iterations="20">scan</radio>)"})));

  // With no network in reach the list stays empty, so the scan can only end by giving up.
  rig.printer.change([](State& state) { state.radio.networksInReach.clear(); });
  // Zero and negative numbers must also lead to the timeout. A loop that counted down and waited
  // for exactly 0 would hardly end for -1, and LONG_MIN can't be lowered or negated without
  // overflow.
  for (const LONG iterations : {0L, -1L, LONG_MIN}) {
    EXPECT_EQ(
        outcome(rig.device->ScanWirelessAccessPoints(iterations, &list, &rig.alarm)),
        failure("ScanWirelessAccessPoints", 65026, "SDK: Requested operation timed out.\r\n"));
  }
}

}  // namespace
}  // namespace tavrin::test
