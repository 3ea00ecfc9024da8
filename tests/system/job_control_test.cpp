// The JobControl object on its own. What it does to a job is in next_job_settings_test.cpp.
#include <map>

#include "system/printer_fixture.h"
#include "system/type_library.h"

namespace tavrin::test {
namespace {

using Values = std::map<std::string, LONG>;

// Every numeric property that can be read.
const Values kDefaults = {
    {"CardThickness", 30},        {"DataSource", 0},          {"DeleteAfter", 0},
    {"Destination", 0},           {"EnableOCPReprint", 0},    {"FeederSource", 1},
    {"MagCoercivity", 0},         {"MagDataTrk1Format", 0},   {"MagDataTrk2Format", 0},
    {"MagDataTrk3Format", 0},     {"MagEncodeSide", 1},       {"MagEncodingType", 0},
    {"MagVerification", -1},      {"OrientationBack", 1},     {"OrientationFront", 1},
    {"PrintOptimizationMode", 1}, {"RotationBack", 0},        {"RotationFront", 0},
    {"SharpnessLevelBack", 1},    {"SharpnessLevelFront", 1},
};

HRESULT get(const Client& client, const std::string& property, VARIANT* value) {
  return invoke(client.control.Get(), _bstr_t(property.c_str()), DISPATCH_PROPERTYGET, {}, value);
}

HRESULT put(const Client& client, const std::string& property, LONG value) {
  return invoke(client.control.Get(), _bstr_t(property.c_str()), DISPATCH_PROPERTYPUT, {value});
}

// The properties that differ from their defaults. Only a Series 9 printer has them all.
Values changes(const Client& client) {
  Values changed;
  for (const auto& [property, standard] : kDefaults) {
    _variant_t value;
    EXPECT_TRUE(ok(get(client, property, &value)));
    if (LONG{value} != standard) changed[property] = value;
  }
  return changed;
}

TEST(JobControlObject, HasItsMembersInTheirPublishedOrder) {
  const std::vector<Member> members = {
      {"SideConfiguration", 0x05},
      {"SmartCardConfiguration", 0x08},
      {"JobConfiguration", 0x0E},
      {"get_CardType", 0x11},
      {"put_CardType", 0x11},
      {"MagConfiguration", 0x0F},
      {"get_DataSource", 0x12},
      {"put_DataSource", 0x12},
      {"get_OrientationFront", 0x13},
      {"put_OrientationFront", 0x13},
      {"get_OrientationBack", 0x14},
      {"put_OrientationBack", 0x14},
      {"get_MagCoercivity", 0x15},
      {"put_MagCoercivity", 0x15},
      {"get_MagEncodingType", 0x16},
      {"put_MagEncodingType", 0x16},
      {"get_MagDataTrk1Format", 0x17},
      {"put_MagDataTrk1Format", 0x17},
      {"get_MagDataTrk2Format", 0x37},
      {"put_MagDataTrk2Format", 0x37},
      {"get_MagDataTrk3Format", 0x38},
      {"put_MagDataTrk3Format", 0x38},
      {"get_DeleteAfter", 0x18},
      {"put_DeleteAfter", 0x18},
      {"get_CardThickness", 0x19},
      {"put_CardThickness", 0x19},
      {"get_FeederSource", 0x1A},
      {"put_FeederSource", 0x1A},
      {"get_RotationFront", 0x1B},
      {"put_RotationFront", 0x1B},
      {"get_RotationBack", 0x1C},
      {"put_RotationBack", 0x1C},
      {"get_CustomMagSettings", 0x3C},
      {"get_MagVerification", 0x28},
      {"put_MagVerification", 0x28},
      {"get_MagEncodeSide", 0x29},
      {"put_MagEncodeSide", 0x29},
      {"get_SharpnessLevelFront", 0x2A},
      {"put_SharpnessLevelFront", 0x2A},
      {"get_SharpnessLevelBack", 0x2B},
      {"put_SharpnessLevelBack", 0x2B},
      {"ConfigureDataEncryption", 0x2D},
      {"GetDataEncryptionConfiguration", 0x2E},
      {"IntegerFromColorName", 0x30},
      {"GetAvailableCardTypes", 0x32},
      {"GetCardTypeInformation", 0x33},
      {"put_PassPhrase", 0x34},
      {"get_Destination", 0x35},
      {"put_Destination", 0x35},
      {"SetKPanelOptimization", 0x36},
      {"KPanelOverwrite", 0x3D},
      {"SetMonoConvType", 0x3E},
      {"put_KPreheatLevelFront", 0x3F},
      {"put_KPreheatLevelBack", 0x40},
      {"put_ColorPreheatLevel", 0x41},
      {"get_EnableOCPReprint", 0x42},
      {"put_EnableOCPReprint", 0x42},
      {"get_PrintOptimizationMode", 0x43},
      {"put_PrintOptimizationMode", 0x43},
  };
  expectMembers(IID_IJobControl, members);
}

TEST(JobControlObject, NeedsAnOpenPrinterBeforeItLooksAtArguments) {
  const Client client;
  for (const auto& [property, standard] : kDefaults) {
    _variant_t value;
    EXPECT_EQ(outcome(get(client, property, &value)), notOpen(("Get" + property).c_str()));
    EXPECT_EQ(outcome(put(client, property, 0)), notOpen(("Set" + property).c_str()));
  }

  IJobControl& control = *client.control.Get();
  const auto refused = [](HRESULT result, const char* name) {
    EXPECT_EQ(outcome(result), notOpen(name));
  };
  refused(control.SideConfiguration(Front, Portrait, Rotate_0, Off), "SideConfiguration");
  refused(control.SmartCardConfiguration(Front, None, 0), "SmartCardConfiguration");
  refused(control.JobConfiguration(ATMSlot, nullptr, 0, NoData, 0), "JobConfiguration");
  refused(control.get_CardType(nullptr), "GetCardType");
  refused(control.put_CardType(nullptr), "SetCardType");
  refused(control.MagConfiguration(Back, LowCo, ISO, Hex, Hex, Hex, 0), "MagConfiguration");
  refused(control.get_CustomMagSettings(nullptr), "GetCustomMagSettings");
  refused(control.ConfigureDataEncryption(AES, 0, 0), "ConfigureDataEncryption");
  refused(control.GetDataEncryptionConfiguration(nullptr, nullptr, nullptr),
          "GetDataEncryptionConfiguration");
  refused(control.IntegerFromColorName(nullptr, nullptr), "IntegerFromColorName");
  refused(control.GetAvailableCardTypes(nullptr), "GetAvailableCardTypes");
  refused(control.GetCardTypeInformation(nullptr, nullptr), "GetCardTypeInformation");
  refused(control.put_PassPhrase(nullptr), "SetPassPhrase");
  refused(control.SetKPanelOptimization(Front, Text), "SetKPanelOptimization");
  refused(control.KPanelOverwrite(Front, 0), "EnableKPanelOverwrite");
  refused(control.SetMonoConvType(Front, MonoText), "SetMonoConvType");
  refused(control.put_KPreheatLevelFront(99), "SetKPreheatLevelFront");
  refused(control.put_KPreheatLevelBack(99), "SetKPreheatLevelBack");
  refused(control.put_ColorPreheatLevel(99), "SetColorPreheatLevel");
}

TEST(JobControlObject, HasNoPrinterWithoutAJob) {
  EXPECT_EQ(outcome(create<IJobControl>(CLSID_JobControl)->put_CardThickness(40)),
            notOpen("SetCardThickness"));

  Rig rig;
  ComPtr<ICustomMagSettings> tracks;
  ASSERT_TRUE(ok(rig.control->get_CustomMagSettings(&tracks)));
  rig.job.Reset();
  EXPECT_EQ(outcome(rig.control->put_CardThickness(40)), notOpen("SetCardThickness"));
  rig.control.Reset();
  EXPECT_EQ(outcome(tracks->SetMagTrackDensity(MagTrack1, 75)), notOpen("SetMagTrackDensity"));
}

TEST(JobControlObject, StoresEachPropertyApartAndUncheckedUntilClose) {
  Rig rig({.family = Family::Series9});
  Values expected;
  EXPECT_EQ(changes(rig), expected);

  LONG number = 100;
  for (const auto& [property, standard] : kDefaults) {
    const bool isSwitch = property == "DeleteAfter" || property == "EnableOCPReprint" ||
                          property == "MagVerification";
    expected[property] = isSwitch ? ~standard : ++number;
    EXPECT_TRUE(ok(put(rig, property, expected[property])));
    EXPECT_EQ(changes(rig), expected);
  }

  ASSERT_TRUE(ok(rig.job->Close()));
  ASSERT_TRUE(ok(rig.open(rig.printer.address())));
  EXPECT_EQ(changes(rig), Values{});
}

TEST(JobControlObject, SetsSeveralPropertiesInOneCall) {
  Rig rig({.family = Family::Series9});
  EXPECT_TRUE(ok(rig.control->SideConfiguration(Front, Portrait, Rotate_0, High)));
  EXPECT_TRUE(
      ok(rig.control->SideConfiguration(unlisted<SideEnum>(5), Landscape, Rotate_180, Low)));
  // The single setters refuse the first two of these, and the front as the encode side.
  EXPECT_TRUE(ok(rig.control->JobConfiguration(AutoDetect, nullptr, 0, Track3Data, 1)));
  EXPECT_TRUE(ok(rig.control->MagConfiguration(Front, LowCo, Binary, Hex, Ascii,
                                               unlisted<MagDataFormatEnum>(2), VARIANT_FALSE)));
  const Values expected = {
      {"OrientationFront", 0},   {"SharpnessLevelFront", 2}, {"RotationBack", 1},
      {"SharpnessLevelBack", 3}, {"FeederSource", 3},        {"CardThickness", 0},
      {"DataSource", 4},         {"DeleteAfter", -1},        {"MagCoercivity", 1},
      {"MagEncodingType", 4},    {"MagDataTrk1Format", 1},   {"MagDataTrk3Format", 2},
      {"MagVerification", 0},
  };
  EXPECT_EQ(changes(rig), expected);
}

TEST(JobControlObject, KeepsTheOldValueOfWhatItRefuses) {
  Rig rig({.family = Family::Series9});
  IJobControl& control = *rig.control.Get();
  EXPECT_EQ(outcome(control.put_CardThickness(0)), invalidArgument("SetCardThickness"));
  EXPECT_EQ(outcome(control.put_CardThickness(-1)), invalidArgument("SetCardThickness"));
  EXPECT_EQ(outcome(control.put_FeederSource(AutoDetect)), invalidDevice("SetFeederSource"));
  EXPECT_EQ(outcome(control.put_MagEncodeSide(Front)),
            invalidArgument("SetMagEncodeSide", "Invalid 'side' for connected device."));
  EXPECT_EQ(outcome(control.put_MagEncodingType(JIS)),
            invalidArgument("SetMagEncodingType", "Invalid magnetic encoding type: JIS."));
  EXPECT_EQ(outcome(control.MagConfiguration(Back, LowCo, JIS, Hex, Hex, Hex, VARIANT_FALSE)),
            invalidArgument("MagConfiguration", "Invalid magnetic encoding type: JIS."));
  EXPECT_EQ(outcome(control.get_Destination(nullptr)),
            invalidArgument("GetDestination", "Arguments cannot be NULL."));
  EXPECT_EQ(changes(rig), Values{});
}

TEST(JobControlObject, OffersWhatTheModelHas) {
  Rig series7({.family = Family::Series7});
  EXPECT_TRUE(ok(series7.control->put_FeederSource(AutoDetect)));
  EXPECT_TRUE(ok(series7.control->put_MagEncodeSide(Front)));

  Rig series8({.address = "127.0.0.2"});
  FeederSourceEnum source{};
  EXPECT_TRUE(ok(series8.control->get_FeederSource(&source)));
  EXPECT_EQ(source, CardFeeder) << "another Job's setting";
  PrintOptimizationModeEnum mode{};
  EXPECT_EQ(outcome(series8.control->get_PrintOptimizationMode(&mode)),
            invalidDevice("GetPrintOptimizationMode"));
  EXPECT_EQ(outcome(series8.control->put_PrintOptimizationMode(Speed)),
            invalidDevice("SetPrintOptimizationMode"));
}

TEST(JobControlObject, SetsNothingMagneticWithoutAnEncoder) {
  Rig rig({.family = Family::Series9,
           .prepare = [](State& state) { state.capabilities.magEncoder = "none"; }});
  const std::string text = "TQW: No magnetic encoder installed.\r\n";
  // The encoder is missed before the value is looked at: 0 is the front, and 2 is JIS.
  const Values attempts = {{"MagCoercivity", 1},     {"MagDataTrk1Format", 1},
                           {"MagDataTrk2Format", 1}, {"MagDataTrk3Format", 1},
                           {"MagEncodeSide", 0},     {"MagEncodingType", 2},
                           {"MagVerification", 0}};
  for (const auto& [property, value] : attempts) {
    EXPECT_EQ(outcome(put(rig, property, value)), failure(("Set" + property).c_str(), 1013, text));
  }
  EXPECT_EQ(outcome(rig.control->MagConfiguration(Back, LowCo, JIS, Hex, Hex, Hex, VARIANT_FALSE)),
            failure("MagConfiguration", 1013, text));
  EXPECT_EQ(changes(rig), Values{});
  ComPtr<ICustomMagSettings> tracks;
  EXPECT_TRUE(ok(rig.control->get_CustomMagSettings(&tracks)));
}

TEST(JobControlObject, ReadsTheCapabilitiesUntilItHasThem) {
  Rig rig({.family = Family::Series9});
  rig.printer.inject(
      {.kind = FaultKind::PrinterError, .command = Code::GetCapabilities, .times = 3});
  ComPtr<ICustomMagSettings> tracks;
  EXPECT_EQ(rig.control->put_MagCoercivity(LowCo), refusal(3008));
  EXPECT_EQ(rig.control->get_CustomMagSettings(&tracks), refusal(3008));
  EXPECT_EQ(rig.control->SmartCardConfiguration(Front, None, 0), refusal(3008));
  EXPECT_EQ(changes(rig), Values{});

  rig.printer.clearRecord();
  rig.printer.inject({.kind = FaultKind::Alarm, .code = 7008});
  EXPECT_TRUE(ok(rig.control->put_MagCoercivity(LowCo)));
  EXPECT_TRUE(ok(rig.control->put_MagVerification(1)));
  EXPECT_EQ(changes(rig), (Values{{"MagCoercivity", 1}}));
  EXPECT_EQ(rig.printer.commands().size(), 1);
}

TEST(JobControlObject, KnowsColoursByName) {
  const Rig rig;
  const std::pair<const wchar_t*, std::uint32_t> colors[] = {
      {L"AliceBlue", 0xF0F8FF},
      {L"yellowgreen", 0x9ACD32},
      {L"GREEN", 0x008000},
      {L"Black", 0xFF000000},
      {L"darkseagreen", 0x8FBC8B},
      {L"tomato", 0xFF6347},
      {L"tomatoe", 0xFF6347},
      {L"darkgray", 0xA9A9A9},
      {L"darkgrey", 0},
      {L" red", 0},
      {L"rebeccapurple", 0},
  };
  for (const auto& [name, expected] : colors) {
    int value = -1;
    EXPECT_TRUE(ok(rig.control->IntegerFromColorName(_bstr_t(name), &value)));
    EXPECT_EQ(static_cast<std::uint32_t>(value), expected) << narrow(name);
  }

  EXPECT_EQ(outcome(rig.control->IntegerFromColorName(_bstr_t(L""), nullptr)),
            invalidArgument("IntegerFromColorName", "Argument 'colorName' is Empty or NULL."));
  EXPECT_EQ(outcome(rig.control->IntegerFromColorName(_bstr_t(L"red"), nullptr)),
            invalidArgument("IntegerFromColorName", "Argument 'intValue' is NULL."));
}

TEST(JobControlObject, KeepsTheEncryptionChoiceForOneJob) {
  Rig rig;
  EncryptionTypeEnum type{};
  VARIANT_BOOL document = 0;
  VARIANT_BOOL graphics = 0;
  const auto choice = [&] {
    EXPECT_TRUE(ok(rig.control->GetDataEncryptionConfiguration(&type, &document, &graphics)));
    return std::vector<int>{type, document, graphics};
  };

  EXPECT_THAT(choice(), testing::ElementsAre(AES, -1, -1));
  EXPECT_TRUE(ok(rig.control->ConfigureDataEncryption(unlisted<EncryptionTypeEnum>(7), 1, 0)));
  EXPECT_THAT(choice(), testing::ElementsAre(7, -1, 0));
  EXPECT_TRUE(ok(rig.control->ConfigureDataEncryption(NoEncryption, 0, 1)));
  EXPECT_THAT(choice(), testing::ElementsAre(NoEncryption, 0, -1));
  rig.printCard();
  EXPECT_THAT(choice(), testing::ElementsAre(AES, -1, -1));

  // A change of settings drops the printer's security flags, and a choice then needs them again.
  ASSERT_TRUE(ok(rig.device->put_LCDContrast(30)));
  rig.printer.inject({.kind = FaultKind::PrinterError, .command = Code::GetStatus});
  EXPECT_EQ(rig.control->ConfigureDataEncryption(NoEncryption, 0, 0), refusal(3008));
  EXPECT_THAT(choice(), testing::ElementsAre(AES, -1, -1));

  EXPECT_EQ(outcome(rig.control->GetDataEncryptionConfiguration(&type, &document, nullptr)),
            invalidArgument("GetDataEncryptionConfiguration", "Arguments cannot be NULL."));
}

TEST(JobControlObject, WantsAPassPhraseOfTwentyCharacters) {
  const Rig rig;
  EXPECT_EQ(outcome(rig.control->put_PassPhrase(nullptr)),
            invalidArgument("SetPassPhrase", "PassPhrase is Empty or NULL."));
  EXPECT_EQ(
      outcome(rig.control->put_PassPhrase(_bstr_t(L"1234567890123456789"))),
      invalidArgument("SetPassPhrase", "PassPhrase must contain a minimum of 20 characters."));
  EXPECT_TRUE(ok(rig.control->put_PassPhrase(_bstr_t(L"12345678901234567890"))));
  EXPECT_THAT(rig.printer.commands(), testing::IsEmpty());
}

}  // namespace
}  // namespace tavrin::test
