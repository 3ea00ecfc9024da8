// What a caller reads and hands back unchanged reaches the printer as the printer holds it.
#include "platform/automation.h"
#include "system/device_fixture.h"
#include "system/shared_values.h"

namespace tavrin::test {
namespace {

using testing::HasSubstr;

// UTF-8, and the bytes that an ANSI code page is most apt to change: from 0x80 to 0x9F code page
// 1252 has characters beyond U+00FF, and "ß" ends in 0x9F.
const std::string kAwkward = [] {
  std::string text =
      "Stra\xC3\x9F"
      "e \xE2\x82\xAC ";
  for (int byte = 0x80; byte <= 0x9F; ++byte) text += static_cast<char>(byte);
  return text;
}();

// A member that hands out a text, its counterpart that takes it back, and where the printer keeps
// the text.
struct Pair {
  const char* name;
  std::function<void(State&)> store;
  std::function<HRESULT(Rig&, BSTR*)> read;
  std::function<HRESULT(Rig&, BSTR)> write;
  std::function<std::string(Rig&)> received;
  std::function<std::string(const State&)> held;
};

std::string configurationReceived(Rig& rig) {
  return rig.printer.commands(Code::SetConfiguration).at(0).text();
}

TEST(RoundTrip, TheDevicesDocumentsComeBackByteForByte) {
  const SharedValues values;
  const Pair pairs[] = {
      {"NVMEMData", [](State& state) { state.security.memory = "<nvmem>" + kAwkward + "</nvmem>"; },
       [](Rig& rig, BSTR* out) { return rig.device->GetNVMEMData(out, &rig.alarm); },
       [](Rig& rig, BSTR in) { return rig.device->SetNVMEMData(in, &rig.alarm); },
       [](Rig& rig) { return rig.printer.commands(Code::SetSecureMemory).at(0).text(); },
       [](const State& state) { return state.security.memory; }},
      {"CalibrationTableData",
       [](State& state) {
         state.colorTables.installed[0] = R"(<cal_lut type="1">)" + kAwkward + "</cal_lut>";
       },
       [](Rig& rig, BSTR* out) {
         return rig.device->GetCalibrationTableData(LUT1Installed, out, &rig.alarm);
       },
       [](Rig& rig, BSTR in) { return rig.device->LoadCalibrationTableData(in, &rig.alarm); },
       [](Rig& rig) { return rig.lastJob().document; },
       [](const State& state) { return state.colorTables.installed[0]; }},
      {"CustomCardConfiguration",
       [](State& state) {
         state.configuration.set("cards/card/information/description", kAwkward);
       },
       [](Rig& rig, BSTR* out) {
         return rig.device->GetCustomCardConfiguration(1, out, &rig.alarm);
       },
       [](Rig& rig, BSTR in) { return rig.device->SetCustomCardConfiguration(in, &rig.alarm); },
       configurationReceived,
       [](const State& state) {
         return state.configuration.value("cards/card/information/description");
       }},
      {"Configuration",
       [](State& state) { state.configuration.set("ocp_language/name", kAwkward); },
       [](Rig& rig, BSTR* out) { return rig.device->GetConfiguration(out, &rig.alarm); },
       [](Rig& rig, BSTR in) { return rig.device->SetConfiguration(in, &rig.alarm); },
       configurationReceived,
       [](const State& state) { return state.configuration.value("ocp_language/name"); }},
  };
  for (const Pair& pair : pairs) {
    SCOPED_TRACE(pair.name);
    Rig rig({.prepare = pair.store});
    const auto held = [&] {
      return rig.printer.inspect([&](const State& state) { return pair.held(state); });
    };
    const std::string before = held();

    _bstr_t text;
    ASSERT_TRUE(ok(pair.read(rig, text.GetAddress())));
    ASSERT_TRUE(ok(pair.write(rig, text)));
    ASSERT_TRUE(rig.printer.waitUntilDisconnected());
    EXPECT_THAT(pair.received(rig), HasSubstr(">" + kAwkward + "<"));
    EXPECT_EQ(held(), before);
  }
}

// What a caller holds of each text: the bytes, each as the character of the same value.
std::wstring asHandedOut(std::string_view bytes) {
  std::wstring text;
  for (const char byte : bytes) text += static_cast<wchar_t>(static_cast<std::uint8_t>(byte));
  return text;
}

// An array of BSTR, as the caller gets it.
std::vector<std::wstring> listed(const VARIANT& texts) {
  const SafeArrayData<BSTR> elements(V_ARRAY(&texts));
  return {elements.elements().begin(), elements.elements().end()};
}

std::wstring between(std::wstring_view text, std::wstring_view start, std::wstring_view end) {
  const std::size_t from = text.find(start) + start.size();
  return std::wstring(text.substr(from, text.find(end, from) - from));
}

TEST(RoundTrip, TheNetworkSettingsComeBackByteForByte) {
  const std::string ssid = kAwkward.substr(0, 32);  // the longest that a network may have
  Rig rig({.prepare = [&](State& state) {
    fitWireless(state);
    for (const char* address : {"ethernet/gateway", "wireless/gateway"})
      state.configuration.set(address, kAwkward);
    state.configuration.set("wireless/ssid", ssid);
    state.radio.networksInReach = {ssid};
  }});

  std::array<_bstr_t, 4> wired;
  ASSERT_TRUE(ok(rig.device->GetNetworkParams(wired[0].GetAddress(), wired[1].GetAddress(),
                                              wired[2].GetAddress(), wired[3].GetAddress(),
                                              spare<VARIANT_BOOL>(), &rig.alarm)));
  EXPECT_EQ(std::wstring(wired[3]), asHandedOut(kAwkward));
  ASSERT_TRUE(ok(rig.device->SetNetworkParams(wired[1], wired[2], wired[3], NoChange, &rig.alarm)));

  std::array<VARIANT_BOOL, 3> on{};
  std::array<_bstr_t, 5> wireless;
  WirelessSecurityTypeEnum security{};
  WirelessCryptoTypeEnum crypto{};
  BYTE channel = 0;
  ASSERT_TRUE(ok(rig.device->GetWirelessParams(&on[0], &on[1], wireless[0].GetAddress(),
                                               wireless[1].GetAddress(), wireless[2].GetAddress(),
                                               &on[2], &security, &crypto, wireless[3].GetAddress(),
                                               wireless[4].GetAddress(), &channel, &rig.alarm)));
  EXPECT_EQ(std::wstring(wireless[2]), asHandedOut(kAwkward));
  EXPECT_EQ(std::wstring(wireless[3]), asHandedOut(ssid));
  const auto join = [&](BSTR network) {
    return rig.device->SetWirelessParams(
        static_cast<BoolTypeEnum>(-on[0]), static_cast<BoolTypeEnum>(-on[1]), wireless[0],
        wireless[1], wireless[2], static_cast<BoolTypeEnum>(-on[2]), security, crypto, network,
        wireless[4], _variant_t(), channel, &rig.alarm);
  };
  ASSERT_TRUE(ok(join(wireless[3])));

  // A caller picks a network from those in reach.
  _bstr_t accessPoints;
  ASSERT_TRUE(ok(rig.device->ScanWirelessAccessPoints(1, accessPoints.GetAddress(), &rig.alarm)));
  ASSERT_TRUE(
      ok(join(_bstr_t(between(std::wstring(accessPoints), L"<ssid>", L"</ssid>").c_str()))));

  const Texts sent = takeDocuments(rig, Code::SetConfiguration);
  ASSERT_EQ(sent.size(), 3U);
  for (const std::string& document : sent) {
    EXPECT_THAT(document, HasSubstr("<gateway>" + kAwkward + "</gateway>"));
  }
  EXPECT_THAT(sent[1], HasSubstr("<ssid>" + ssid + "</ssid>"));
  EXPECT_THAT(sent[2], HasSubstr("<ssid>" + ssid + "</ssid>"));
}

TEST(RoundTrip, ACardTypeIsChosenByTheNameThatTheLibraryGave) {
  Rig rig({.prepare = [](State& state) {
    state.capabilities.cardTypes = {{1, "PVC", ""}, {5, kAwkward, ""}};
  }});
  _variant_t names;
  ASSERT_TRUE(ok(rig.control->GetAvailableCardTypes(&names)));
  EXPECT_THAT(listed(names), testing::ElementsAre(L"PVC", asHandedOut(kAwkward)));
  ASSERT_TRUE(ok(rig.control->put_CardType(SafeArrayData<BSTR>(V_ARRAY(&names)).elements()[1])));

  _bstr_t name;
  ASSERT_TRUE(ok(rig.control->get_CardType(name.GetAddress())));
  EXPECT_EQ(std::wstring(name), asHandedOut(kAwkward));
  EXPECT_TRUE(ok(rig.control->put_CardType(name)));
  EXPECT_TRUE(ok(rig.control->GetCardTypeInformation(name, spare<_bstr_t>()->GetAddress())));
  EXPECT_THAT(rig.printCard().document, HasSubstr(R"(<card source="1" type="5")"));
}

TEST(RoundTrip, ATracksSentinelsCanBeCopiedToAnother) {
  Rig rig;
  ComPtr<ICustomMagSettings> tracks;
  ASSERT_TRUE(ok(rig.control->get_CustomMagSettings(&tracks)));
  const _bstr_t sentinel(asHandedOut(kAwkward).c_str());
  ASSERT_TRUE(ok(tracks->SetMagTrackSentinelFormat(MagTrack1, Ascii, sentinel, sentinel)));

  MagDataFormatEnum format{};
  _bstr_t start;
  _bstr_t end;
  ASSERT_TRUE(ok(
      tracks->GetMagTrackSentinelFormat(MagTrack1, &format, start.GetAddress(), end.GetAddress())));
  EXPECT_EQ(std::wstring(start), asHandedOut(kAwkward));
  ASSERT_TRUE(ok(tracks->SetMagTrackSentinelFormat(MagTrack2, format, start, end)));

  ASSERT_TRUE(ok(
      rig.job->MagDataOnly(1, _bstr_t(L"ONE"), _bstr_t(L"2"), nullptr, &rig.actionId, &rig.alarm)));
  const std::string sentinels = fmt::format(R"(sentinel_start="{0}" sentinel_end="{0}")", kAwkward);
  const std::string document = rig.lastJob().document;
  std::size_t tracksWithThem = 0;
  for (auto at = document.find(sentinels); at != std::string::npos;
       at = document.find(sentinels, at + 1)) {
    ++tracksWithThem;
  }
  EXPECT_EQ(tracksWithThem, 2U) << document;
}

TEST(RoundTrip, AFileIsReadByTheNamesThatListingsGive) {
  const Bytes contents = {1, 2, 3};
  const std::string folder = kAwkward + '\\' + kAwkward;
  Rig rig({.prepare = [&](State& state) {
    state.files.directories.insert({kAwkward, folder});
    state.files.contents[folder + '\\' + kAwkward] = contents;
  }});
  const std::wstring name = asHandedOut(kAwkward);
  const std::wstring volume = name + L'\\';

  _variant_t volumes;
  ASSERT_TRUE(ok(rig.files->GetVolumesList(&volumes, &rig.alarm)));
  EXPECT_THAT(listed(volumes), testing::Contains(volume));
  _variant_t directories;
  _variant_t files;
  ASSERT_TRUE(
      ok(rig.files->GetDirectoryList(_bstr_t(volume.c_str()), &directories, &files, &rig.alarm)));
  ASSERT_THAT(listed(directories), testing::ElementsAre(name));
  const std::wstring directory = volume + listed(directories)[0];
  directories.Clear();
  ASSERT_TRUE(ok(
      rig.files->GetDirectoryList(_bstr_t(directory.c_str()), &directories, &files, &rig.alarm)));
  ASSERT_THAT(listed(files), testing::ElementsAre(name));

  _variant_t data;
  const std::wstring path = directory + L'\\' + listed(files)[0];
  ASSERT_TRUE(ok(rig.files->ReadFile(_bstr_t(path.c_str()), &data, &rig.alarm)));
  EXPECT_EQ(bytesOf(data), contents);
}

}  // namespace
}  // namespace tavrin::test
