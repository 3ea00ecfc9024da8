// The Device object as a whole: its slots, the frame of its members, and who the printer is.
#include "system/device_fixture.h"
#include "system/type_library.h"

namespace tavrin::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

TEST(Device, KeepsItsSlotsAndDispatchIds) {
  // The rows stand in the order of the interface's slots, not of the ids: ScanWirelessAccessPoints
  // with 0x74 comes before USBSpeed with 0x73. Compiled callers reach a member by its slot and
  // late-bound ones by its id, so moving a row or changing a number breaks programs that are
  // already installed. The get and put of a property share one id but take two slots.
  const std::vector<Member> members = {
      {"get_HeadResistance", 0x05},
      {"put_HeadResistance", 0x05},
      {"SetNetworkParams", 0x0B},
      {"GetDeviceInfo", 0x11},
      {"GetNetworkParams", 0x15},
      {"GetRibbonParams", 0x17},
      {"GetFilmParams", 0x18},
      {"GetSmartCardConfiguration", 0x1A},
      {"GetMagneticEncoderConfiguration", 0x1B},
      {"get_ImageTransferType", 0x1C},
      {"get_LCDContrast", 0x1D},
      {"put_LCDContrast", 0x1D},
      {"get_StandbyTimeout", 0x1E},
      {"put_StandbyTimeout", 0x1E},
      {"UpgradeFirmware", 0x20},
      {"SetPanelPowerLevels", 0x2B},
      {"GetPanelPowerLevels", 0x2C},
      {"GetSensorStates", 0x30},
      {"GetSensorValues", 0x31},
      {"GetPrinterStatus", 0x32},
      {"GetTotalCardCount", 0x33},
      {"GetAvailableMemory", 0x34},
      {"GetLog", 0x35},
      {"GetCustomCardConfiguration", 0x42},
      {"SetCustomCardConfiguration", 0x43},
      {"get_AuthenticationEnabled", 0x44},
      {"GetCapabilities", 0x45},
      {"GetConfiguration", 0x46},
      {"GetStatusMessageString", 0x47},
      {"SetCleaningIntervals", 0x49},
      {"GetCleaningIntervals", 0x4A},
      {"get_EncryptionEnabled", 0x4E},
      {"GetTransferTempOffsets", 0x4F},
      {"SetTransferTempOffsets", 0x50},
      {"DisplayOCPMessage", 0x51},
      {"BuildOCPMessage", 0x52},
      {"ClearOCPMessage", 0x53},
      {"get_SmartCardOffset", 0x54},
      {"put_SmartCardOffset", 0x54},
      {"ResumeFromStandby", 0x55},
      {"get_PrintCapability", 0x57},
      {"GetDisplayedOCPMessage", 0x5D},
      {"SelectOCPButton", 0x5E},
      {"SetConfiguration", 0x5F},
      {"get_ErrorControlLevel", 0x60},
      {"put_ErrorControlLevel", 0x60},
      {"get_ParamChgCounter", 0x61},
      {"GetPanelPowerLevelsEx", 0x62},
      {"SetPanelPowerLevelsEx", 0x63},
      {"get_OCPLanguage", 0x64},
      {"put_OCPLanguage", 0x64},
      {"get_PrinterType", 0x65},
      {"get_HasLaminator", 0x66},
      {"get_SNMPEnabled", 0x67},
      {"put_SNMPEnabled", 0x67},
      {"LockPrinter", 0x68},
      {"UnlockPrinter", 0x69},
      {"get_IsPrinterLocked", 0x6A},
      {"put_PrinterLockKey", 0x6B},
      {"get_USBReadTimeout", 0x6C},
      {"put_USBReadTimeout", 0x6C},
      {"get_USBWriteTimeout", 0x6D},
      {"put_USBWriteTimeout", 0x6D},
      {"GetWirelessRadioStatus", 0x6E},
      {"GetWirelessStatus", 0x6F},
      {"SetWirelessParams", 0x70},
      {"get_WirelessMACAddress", 0x71},
      {"GetWirelessParams", 0x72},
      {"ScanWirelessAccessPoints", 0x74},
      {"get_USBSpeed", 0x73},
      {"put_USBSpeed", 0x73},
      {"GetRejectCardCount", 0x75},
      {"ClearRejectBinCounter", 0x76},
      {"put_PrinterEncryptionKey", 0x77},
      {"GetMagStartSentinelOffset", 0x78},
      {"SetMagStartSentinelOffset", 0x79},
      {"SetNVMEMData", 0x7A},
      {"GetNVMEMData", 0x7B},
      {"GetI2CErrorStats", 0x7C},
      {"GetClock", 0x7D},
      {"SetClock", 0x7E},
      {"get_HasBarcode", 0x7F},
      {"LoadCalibrationTableData", 0x80},
      {"GetCalibrationTableData", 0x81},
      {"get_ActiveLUTTable", 0x82},
      {"put_ActiveLUTTable", 0x82},
      {"get_CleanWarningThreshold", 0x83},
      {"put_CleanWarningThreshold", 0x83},
      {"GetCalibrationTableNames", 0x84},
      {"get_SmartCardMifareOffset", 0x85},
      {"put_SmartCardMifareOffset", 0x85},
      {"get_MagVerificationThreshold", 0x86},
      {"put_MagVerificationThreshold", 0x86},
      {"FlipCard", 0x87},
      {"GetPrinterStatusEx", 0x88},
  };
  // forEachMember below walks the same 95 slots by number, so a new member has to be added to this
  // list and counted in both places.
  ASSERT_EQ(members.size(), 95U);
  expectMembers(IID_IDevice, members);
}

// Calls the member with 0 for every argument, which is a null pointer, BSTR or number alike.
HRESULT callWithZeros(IDevice* device, const FUNCDESC& member) {
  // The vector gets its full size here and never grows, so the addresses collected in the loop
  // stay valid until the call.
  std::vector<_variant_t> arguments(member.cParams);
  std::vector<VARTYPE> types;
  std::vector<VARIANT*> pointers;
  for (int i = 0; _variant_t & argument : arguments) {
    // A VARIANT passed by value is larger than a register, so it must be announced as such and
    // stays empty. Any other argument is passed as a 64-bit zero, which fills a whole argument
    // slot on 64-bit Windows and so serves for pointers, strings and narrower numbers.
    const bool isVariant = member.lprgelemdescParam[i++].tdesc.vt == VT_VARIANT;
    if (!isVariant) argument = 0LL;
    types.push_back(isVariant ? VT_VARIANT : VT_I8);
    pointers.push_back(&argument);
  }
  _variant_t result;
  // DispCallFunc's own result tells whether the call could be made at all. What the member
  // returned comes back in the variant, as the VT_ERROR asks.
  EXPECT_EQ(DispCallFunc(device, member.oVft, CC_STDCALL, VT_ERROR, member.cParams, types.data(),
                         pointers.data(), &result),
            S_OK);
  return result.scode;
}

// Gives each member to the function: the name that it reports under, and a call with zeros.
void forEachMember(IDevice* device,
                   const std::function<void(const std::string&, bool hasResults, HRESULT)>& look) {
  ComPtr<ITypeInfo> dispatch;
  ComPtr<ITypeInfo> type;
  HREFTYPE vtable = 0;
  ASSERT_EQ(device->GetTypeInfo(0, 0, &dispatch), S_OK);
  // For a dual interface, GetTypeInfo gives the dispatch view, which hides HRESULTs and shows
  // results as return values. The index -1 leads to its vtable view, where each member has its
  // real signature and slot offset, as callWithZeros needs them.
  ASSERT_EQ(dispatch->GetRefTypeOfImplType(static_cast<UINT>(-1), &vtable), S_OK);
  ASSERT_EQ(dispatch->GetRefTypeInfo(vtable, &type), S_OK);

  // The index counts the interface's own members from 0; those inherited from IDispatch are not
  // among them.
  for (UINT slot = 0; slot < 95; ++slot) {
    FUNCDESC* member = nullptr;
    // ASSERT_EQ leaves the function on failure, which works only because it returns void. Without
    // it, a null description would be read in the lines that follow.
    ASSERT_EQ(type->GetFuncDesc(slot, &member), S_OK);
    OutText text;
    type->GetDocumentation(member->memid, &text, nullptr, nullptr, nullptr);
    std::string name = text.str();
    // The type library has one name for both halves of a property, but errors name them apart:
    // LCDContrast is reported as GetLCDContrast or SetLCDContrast. Properties that begin with Has
    // or Is keep their name when read, such as HasLaminator.
    const bool isQuestion = name.starts_with("Has") || name.starts_with("Is");
    if (member->invkind == INVOKE_PROPERTYGET && !isQuestion) name.insert(0, "Get");
    if (member->invkind == INVOKE_PROPERTYPUT) name.insert(0, "Set");
    // Results are recognised by the last parameter being a pointer, such as the one for the alarm.
    // The put half of a property ends in a plain value and so counts as having none. The index
    // needs a member with at least one parameter.
    const bool hasResults = member->lprgelemdescParam[member->cParams - 1].tdesc.vt == VT_PTR;
    // The call has to come before the description is released, since the offset and the parameter
    // types are read from it.
    look(name, hasResults, callWithZeros(device, *member));
    type->ReleaseFuncDesc(member);
  }
}

TEST(Device, EveryMemberFailsUnderItsOwnNameWithoutAPrinter) {
  Rig closed;
  ASSERT_TRUE(ok(closed.job->Close()));
  // Two ways of having no printer are compared: a device whose job was closed again, and one
  // created by itself that never had a job. Both must give the same answers.
  for (const ComPtr<IDevice>& device : {closed.device, create<IDevice>(CLSID_Device)}) {
    forEachMember(device.Get(), [](const std::string& name, bool /*hasResults*/, HRESULT result) {
      // This member is the exception, as it reports an unexpected error where the others say that
      // the device isn't open.
      if (name == "GetStatusMessageString") {
        EXPECT_EQ(outcome(result), failure(name.c_str(), 65535, "SDK: Unexpected error.\r\n"));
      } else {
        // The arguments are null here too, yet the complaint is about the closed device. The check
        // for an open printer therefore has to come before the check of the arguments.
        EXPECT_EQ(outcome(result), notOpen(name.c_str()));
      }
    });
  }
}

TEST(Device, NoMemberWritesThroughANullPointerOrAsksThePrinterFirst) {
  Rig rig;
  forEachMember(rig.device.Get(), [&](const std::string& name, bool hasResults, HRESULT result) {
    // Members without result pointers are called as well, but nothing is expected of them, since a
    // zero can be a proper value for a setter.
    if (hasResults) {
      EXPECT_EQ(outcome(result), invalidArgument(name.c_str(), "Arguments cannot be NULL."));
      // The null check must come before any traffic. A command sent first could change the printer
      // and then leave the caller with an error.
      EXPECT_THAT(codesReceived(rig), IsEmpty()) << name;
    }
    // A setter that took the zero may have talked to the printer. Its commands must not be counted
    // against the next member.
    rig.printer.clearRecord();
  });
}

TEST(Device, TellsWhoThePrinterIs) {
  Rig rig;
  // The changes are made while the printer is open, so the new serial number in the answer shows
  // that GetDeviceInfo asks again and doesn't repeat what Open found.
  rig.printer.change([](State& state) {
    state.identity.printheadSerial = "PH-9";  // since Open read it
    state.status.alarm = 4001;
  });
  std::array<OutText, 10> out;
  ASSERT_TRUE(ok(rig.device->GetDeviceInfo(&out[0], &out[1], &out[2], &out[3], &out[4], &out[5],
                                           &out[6], &out[7], &out[8], &out[9], &rig.alarm)));
  // With ten text results side by side, the expected list also fixes their order, which a caller
  // relies on.
  EXPECT_THAT(textsOf(out),
              ElementsAre("Pelko Technologies", "QLT Series 8", "Q8A123400567", "02:00:5E:10:00:01",
                          "PH-9", "US", "V1.02.07.03", "V2.01.00", "V1.00.04", "1.0.0"));
  EXPECT_EQ(rig.alarm, 4001);
}

TEST(Device, ReadsWhatIsFittedOnceForEachOpen) {
  Rig rig;
  // The lambda goes through two methods and four properties that all draw on the printer's
  // capabilities, and joins their answers into one list that can be compared before and after.
  const auto fitted = [&] {
    std::array<OutText, 5> out;
    EXPECT_TRUE(ok(rig.device->GetMagneticEncoderConfiguration(&out[0], &out[1])));
    EXPECT_TRUE(ok(rig.device->GetSmartCardConfiguration(&out[2], &out[3], &out[4])));
    Texts answers = textsOf(out);
    for (const char* property : {"PrinterType", "PrintCapability", "HasLaminator", "HasBarcode"})
      answers.push_back(get(rig, property));
    return answers;
  };
  EXPECT_THAT(fitted(),
              ElementsAre("iso", "back", "none", "none", "none", "retransfer", "1", "0", "0"));
  // A single GetCapabilities serves all the calls that fitted makes. Whichever comes first asks,
  // and the rest use the stored answer.
  EXPECT_THAT(codesReceived(rig), ElementsAre(Code::GetCapabilities));

  // Each field that was reported before now gets another value, so an answer left over from the
  // first opening would stand out in the second list.
  rig.printer.change([](State& state) {
    state.capabilities = {.dualSided = false,
                          .magEncoder = "jis",
                          .magStripe = "front",
                          .contactEncoder = true,
                          .contactlessEncoder = "mifare",
                          .barcodeReader = true,
                          .laminator = simulator::LaminatorType::DualSided};
  });
  // Closing is what drops the stored answers. The printer is then opened again through the same
  // job, and the device object obtained earlier must follow it without being fetched anew.
  ASSERT_TRUE(ok(rig.job->Close()));
  ASSERT_TRUE(ok(rig.open("127.0.0.1")));
  // The last three answers are PrintCapability, HasLaminator and HasBarcode: dualSided = false
  // turns the 1 into a 0, and the two flags change from 0 to -1, the number behind VARIANT_TRUE.
  EXPECT_THAT(fitted(), ElementsAre("jis", "front", "usb", "internal", "mifare", "retransfer", "0",
                                    "-1", "-1"));
}

TEST(Device, HandsOutThePrintersDocumentsAsTheyCome) {
  Rig rig;
  IDevice& device = *rig.device.Get();
  // A row holds the name used in error messages, the call, the command header that the printer
  // must receive, and whether an empty reply is acceptable. The last number of the header is the
  // room offered for the reply, and it differs from member to member.
  const struct {
    const char* member;
    std::function<HRESULT(BSTR*)> call;
    simulator::Header header;
    bool mayBeEmpty = false;
  } cases[] = {
      {"GetCapabilities",
       [&](BSTR* out) { return device.GetCapabilities(MediaType, out, &rig.alarm); },
       {Code::GetCapabilities, 1, 0, 0, 81'920}},
      {"GetConfiguration",
       [&](BSTR* out) { return device.GetConfiguration(out, &rig.alarm); },
       {Code::GetConfiguration, 0, 0, 0, 81'920}},
      {"GetI2CErrorStats",
       [&](BSTR* out) { return device.GetI2CErrorStats(out, &rig.alarm); },
       {Code::GetStatus, 15, 0, 0, 4096}},
      {"GetLog",
       [&](BSTR* out) { return device.GetLog(Service, VARIANT_FALSE, out, &rig.alarm); },
       {Code::GetLog, 5, 0, 0, 6144}},
      {"GetLog",
       [&](BSTR* out) { return device.GetLog(Events, 1, out, &rig.alarm); },
       {Code::GetLog, 6, 1, 0, 65'536}},
      {"GetDisplayedOCPMessage",
       [&](BSTR* out) { return device.GetDisplayedOCPMessage(out, &rig.alarm); },
       {Code::GetDisplayedMessage, 0, 0, 0, 32'768},
       true},
      {"GetCalibrationTableData",
       [&](BSTR* out) { return device.GetCalibrationTableData(LUTsDefault, out, &rig.alarm); },
       {Code::GetCalibrationTable, 131, 0, 0, 81'920},
       true},
  };
  // Three replies are tried for each row: the printer's own document, one that fills the buffer to
  // the last byte, and an empty one.
  for (const auto& [member, call, header, mayBeEmpty] : cases) {
    SCOPED_TRACE(member);
    OutText text;
    EXPECT_TRUE(ok(call(&text)));
    EXPECT_THAT(text.str(), HasSubstr("<"));
    // The whole header is compared, so a wrong selector or buffer size fails here even if the
    // simulated printer would have answered it all the same.
    EXPECT_TRUE(rig.printer.commands().back() == header);

    // It fills the buffer, and so has no zero at its end.
    const std::string full(header.word, 'x');
    // The reply is a run of x and no XML at all, yet it has to come through unchanged: these
    // members pass the text on without parsing it.
    answerNext(rig, header.code, full);
    EXPECT_TRUE(ok(call(&text)));
    EXPECT_TRUE(text.str() == full);

    answerNext(rig, header.code, "");
    // An empty reply is normal for the panel's message and the calibration table and gives an
    // empty text. For the other members it is an error that names them, so the caller doesn't take
    // silence for a document.
    EXPECT_EQ(outcome(call(&text)), mayBeEmpty ? "S_OK" : noData(member));
  }
}

}  // namespace
}  // namespace tavrin::test
