// What an object browser or an editor shows of the type library.
#include <map>

#include "platform/scope_exit.h"
#include "system/library.h"

namespace tavrin::test {
namespace {

struct Entry {
  std::string help;
  LONG value = 0;  // of an enumeration's value
};

// By names such as "IJob", "IJob.Open" and "SideEnum.Front".
using Entries = std::multimap<std::string, Entry>;

void readType(ITypeInfo* type, Entries& entries) {
  OutText typeName;
  OutText typeHelp;
  ASSERT_TRUE(ok(type->GetDocumentation(MEMBERID_NIL, &typeName, &typeHelp, nullptr, nullptr)));
  entries.insert({typeName.str(), {typeHelp.str()}});

  const auto addMember = [&](MEMBERID id, LONG value) {
    OutText name;
    OutText help;
    ASSERT_TRUE(ok(type->GetDocumentation(id, &name, &help, nullptr, nullptr)));
    entries.insert({typeName.str() + '.' + name.str(), {help.str(), value}});
  };

  TYPEATTR* attributes = nullptr;
  ASSERT_TRUE(ok(type->GetTypeAttr(&attributes)));
  const ScopeExit release([&] { type->ReleaseTypeAttr(attributes); });
  for (UINT index = 0; index < attributes->cFuncs; ++index) {
    FUNCDESC* function = nullptr;
    ASSERT_TRUE(ok(type->GetFuncDesc(index, &function)));
    // The restricted ones are those of IDispatch.
    if ((function->wFuncFlags & FUNCFLAG_FRESTRICTED) == 0) addMember(function->memid, 0);
    type->ReleaseFuncDesc(function);
  }
  for (UINT index = 0; index < attributes->cVars; ++index) {
    VARDESC* value = nullptr;
    ASSERT_TRUE(ok(type->GetVarDesc(index, &value)));
    addMember(value->memid, value->lpvarValue->lVal);
    type->ReleaseVarDesc(value);
  }
}

class HelpStrings : public testing::Test {
 protected:
  void SetUp() override {
    ComPtr<ITypeLib> library;
    ASSERT_TRUE(ok(LoadTypeLibEx(libraryPath().c_str(), REGKIND_NONE, &library)));
    for (UINT index = 0; index < library->GetTypeInfoCount(); ++index) {
      ComPtr<ITypeInfo> type;
      ASSERT_TRUE(ok(library->GetTypeInfo(index, &type)));
      ASSERT_NO_FATAL_FAILURE(readType(type.Get(), mEntries));
    }
  }

  Entries mEntries;
};

TEST_F(HelpStrings, AreThereForEveryTypeMemberAndValue) {
  for (const char* name : {"Job", "IJob", "IJob.Open", "SideEnum", "SideEnum.Back"}) {
    EXPECT_TRUE(mEntries.contains(name)) << name;
  }
  for (const auto& [name, entry] : mEntries) EXPECT_NE(entry.help, "") << name;
}

TEST_F(HelpStrings, OfValuesAreTheirOwnOrElseTheirNames) {
  const std::pair<const char*, Entry> expected[] = {
      {"ConnectionTypeEnum.USB", {"On USB", 0}},  // the first in the library
      {"FeederSourceEnum.Internal", {"Internal -> Known position", 2}},
      {"DestinationTypeEnum.Hold", {"Hold", 2}},
      {"DestinationTypeEnum.LaminatorAny", {"Any Lamination", 8}},
      {"DataSourceEnum.Track3Data", {"Mag Track 3", 4}},
      {"KPanelOptimizationEnum.Photo", {"Picture", 4}},
      {"MagDataFormatEnum.Hex", {"HEX", 1}},
      {"BoolTypeEnum.True_BT", {"On", 1}},  // shorter than an entry of the string table
      {"ErrorControlLevelEnum.EC_High", {"High - default", 0}},
      {"CalibrationTableEnum.LUTsDefault", {"Default Both", 131}},
      {"FileModeEnum.Append", {"Append", 1}},  // the last
  };
  for (const auto& [name, entry] : expected) {
    const auto found = mEntries.find(name);
    ASSERT_NE(found, mEntries.end()) << name;
    EXPECT_EQ(found->second.help, entry.help) << name;
    EXPECT_EQ(found->second.value, entry.value) << name;
  }
}

}  // namespace
}  // namespace tavrin::test
