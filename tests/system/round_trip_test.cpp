// What a caller reads and hands back unchanged reaches the printer as the printer holds it.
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

}  // namespace
}  // namespace tavrin::test
