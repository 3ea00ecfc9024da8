#include <fmt/core.h>

#include <functional>

#include "system/library.h"

namespace tavrin::test {
namespace {

class UtilitiesObject : public testing::Test {
 protected:
  ComPtr<IUtilities> utilities = create<IUtilities>(CLSID_Utilities);
};

TEST_F(UtilitiesObject, CopiesRawBytesIntoAnEmptyVariantOnly) {
  unsigned char bytes[] = {1, 2, 255};
  _variant_t array;
  ASSERT_TRUE(ok(utilities->BytePtrToVariantArray(bytes, 3, &array)));
  EXPECT_EQ(bytesOf(array), (Bytes{1, 2, 255}));

  const std::string refused = invalidArgument("BytePtrToVariantArray");
  _variant_t empty;
  EXPECT_EQ(outcome(utilities->BytePtrToVariantArray(bytes, 3, &array)), refused);
  EXPECT_EQ(outcome(utilities->BytePtrToVariantArray(bytes, 0, &empty)), refused);
  EXPECT_EQ(outcome(utilities->BytePtrToVariantArray(nullptr, 3, &empty)), refused);
  EXPECT_EQ(outcome(utilities->BytePtrToVariantArray(bytes, 3, nullptr)), refused);
}

TEST_F(UtilitiesObject, NeverStoresAnArrayThroughAReferenceToSomethingElse) {
  LONG neighbours[2] = {7, 7};
  _variant_t out;
  V_VT(&out) = VT_BYREF | VT_I4;
  V_I4REF(&out) = neighbours;

  ASSERT_TRUE(ok(utilities->VariantArrayToByteArray(variantArray({1L, L"2"}), &out)));
  EXPECT_EQ(bytesOf(out), (Bytes{1, 2}));
  EXPECT_THAT(neighbours, testing::ElementsAre(7, 7));
}

TEST_F(UtilitiesObject, RefusesAnArrayVariableThatCannotTakeTheResult) {
  _variant_t bytes = byteArray(Bytes{7, 8});
  _variant_t shorts;
  ASSERT_TRUE(ok(utilities->VariantArrayToIntArray(variantArray({7L}), &shorts)));
  unsigned char raw[] = {1};
  const _variant_t in = variantArray({1L});
  const struct {
    const char* member;
    _variant_t& variable;
    std::function<HRESULT(VARIANT*)> call;
  } cases[] = {
      {"BytePtrToVariantArray", shorts,
       [&](VARIANT* out) { return utilities->BytePtrToVariantArray(raw, 1, out); }},
      {"VariantArrayToByteArray", shorts,
       [&](VARIANT* out) { return utilities->VariantArrayToByteArray(in, out); }},
      {"VariantArrayToIntArray", bytes,
       [&](VARIANT* out) { return utilities->VariantArrayToIntArray(in, out); }},
      {"VariantArrayToLongArray", bytes,
       [&](VARIANT* out) { return utilities->VariantArrayToLongArray(in, out); }},
      {"IntArrayToVariantArray", bytes,
       [&](VARIANT* out) { return utilities->IntArrayToVariantArray(shorts, out); }},
  };
  for (const auto& [member, variable, call] : cases) {
    SAFEARRAY* const before = variable.parray;
    VARIANT out = referenceTo(variable);
    EXPECT_EQ(outcome(call(&out)), fmt::format("0x80020005 {} Failed!\nWin32 error.", member));
    EXPECT_EQ(out.vt, VT_BYREF | variable.vt);
    EXPECT_EQ(out.pparray, &variable.parray);
    EXPECT_EQ(variable.parray, before);
  }

  // Its own kind of array, but one that can't be freed to make way.
  SafeArrayLock(bytes.parray);
  VARIANT out = referenceTo(bytes);
  EXPECT_EQ(outcome(utilities->VariantArrayToByteArray(in, &out)),
            "0x8002000D VariantArrayToByteArray Failed!\nWin32 error.");
  SafeArrayUnlock(bytes.parray);
  bytes.parray->fFeatures |= FADF_FIXEDSIZE;
  EXPECT_EQ(outcome(utilities->VariantArrayToByteArray(in, &out)),
            "0x8002000D VariantArrayToByteArray Failed!\nWin32 error.");
  EXPECT_EQ(out.vt, VT_BYREF | VT_ARRAY | VT_UI1);
  EXPECT_EQ(bytesOf(bytes), (Bytes{7, 8}));
}

TEST_F(UtilitiesObject, ReportsEachKindOfFailureInItsOwnForm) {
  _variant_t out;
  EXPECT_EQ(outcome(utilities->VariantArrayToIntArray(byteArray(Bytes{1}), &out)),
            "0x80020005 VariantArrayToIntArray Failed!\nWin32 error.");
  EXPECT_EQ(outcome(utilities->LongArrayToVariantArray(variantArray({1L}), &out)),
            "0x8000FFFF LongArrayToVariantArray Failed!\nWin32 error.");
  EXPECT_EQ(outcome(utilities->ByteArrayToVariantArray(byteArray(Bytes{1}), nullptr)),
            "0x80004003 ByteArrayToVariantArray Failed!\nWin32 error.");
  EXPECT_EQ(outcome(utilities->VariantArrayToByteArray(variantArray({300L}), &out)),
            "0x80040000 VariantArrayToByteArray Failed -  0x8002000a ");
  EXPECT_EQ(V_VT(&out), VT_EMPTY);
}

TEST_F(UtilitiesObject, NamesItselfInItsErrorInformation) {
  ComPtr<ISupportErrorInfo> support;
  ASSERT_TRUE(ok(utilities.As(&support)));
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IUtilities), S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);

  utilities->BytePtrToVariantArray(nullptr, 0, nullptr);
  ComPtr<IErrorInfo> info;
  ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
  OutText source;
  GUID guid{};
  info->GetSource(&source);
  info->GetGUID(&guid);
  EXPECT_EQ(source.str(), "TavrinPrinter.Utilities.1");
  EXPECT_TRUE(guid == IID_IUtilities);
}

}  // namespace
}  // namespace tavrin::test
