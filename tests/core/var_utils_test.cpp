/*
 * Checks the conversions between C++ strings and vectors and the BSTR, VARIANT and SAFEARRAY types
 * of COM. The helpers at the top build arrays and by-reference variants for the tests to pass in,
 * and copy elements out for comparison. Readers have to find an array behind one or two references
 * and leave it unlocked. Writers either give the output an array of its own or store through a
 * reference to an array variable, which must keep its element type.
 */
#include "core/var_utils.h"

#include <gmock/gmock.h>

#include <functional>
#include <initializer_list>
#include <list>

namespace tavrin {
namespace {

using namespace VarUtils;
using namespace std::string_literals;
using testing::ElementsAre;

// The returned variant owns the array and frees it. A bound is a count followed by a lower index,
// so {2, 1} means two elements starting at 1. SafeArrayCreate zeroes the elements, which makes
// them null BSTRs or empty variants until something is stored.
_variant_t holding(VARTYPE type, std::vector<SAFEARRAYBOUND> bounds) {
  _variant_t result;
  result.vt = VT_ARRAY | type;
  result.parray = SafeArrayCreate(type, static_cast<UINT>(bounds.size()), bounds.data());
  return result;
}

template <class T>
_variant_t arrayOf(VARTYPE type, std::initializer_list<T> values) {
  _variant_t result = holding(type, {{static_cast<ULONG>(values.size()), 0}});
  LONG index = 0;
  for (T value : values) {
    // SafeArrayPutElement stores a copy, so a text or variant element outlives the loop variable.
    SafeArrayPutElement(result.parray, &index, &value);
    ++index;
  }
  return result;
}

// A plain VARIANT has no destructor, so the target stays with its owner and must outlive the
// result. For an array type the target is the address of the SAFEARRAY pointer, not the array
// itself.
VARIANT referenceTo(void* target, VARTYPE type) {
  VARIANT result{};
  result.vt = VT_BYREF | type;
  result.byref = target;
  return result;
}

// Copies the elements bit by bit, so BSTRs and VARIANTs in the result still belong to the array
// and must not be used after it is freed. It also expects a single dimension that starts at 0 and
// no lock left behind by the code under test.
template <class T>
std::vector<T> elementsOf(const SAFEARRAY* array) {
  EXPECT_EQ(array->cDims, 1);
  EXPECT_EQ(array->cLocks, 0U);
  EXPECT_EQ(array->rgsabound[0].lLbound, 0);
  const auto* first = static_cast<const T*>(array->pvData);
  return std::vector<T>(first, first + array->rgsabound[0].cElements);
}

const std::uint8_t kBytes[] = {1, 2, 255};

TEST(VarUtils, StringsAreConvertedByCodeUnitAndOnlyBstrsByCodePage) {
  // Narrowing keeps the low byte of each code unit: U+0141 becomes 0x41, which is "A", and U+20AC
  // becomes 0xAC. The embedded null survives because the length is carried along.
  EXPECT_EQ(WStringtoString(L"A\u0141\u20AC\0z"s), "AA\xAC\0z"s);
  EXPECT_EQ(WStringtoString(BSTR{}), "");
  // Widening extends the sign of each char, so 0xE9 becomes 0xFFE9 and not U+00E9.
  EXPECT_EQ(StringtoWString("A\xE9\xFF"), L"A\xFFE9\xFFFF");

  // BSTRs go through the code page instead, where 0x80 is the euro sign. The expectations need an
  // ANSI code page such as 1252. The text ends at its first null, hence the length of 2.
  const _bstr_t text = StringtoBstr("\xE9\x80\0z"s);
  EXPECT_STREQ(static_cast<const wchar_t*>(text), L"\u00E9\u20AC");
  EXPECT_STREQ(static_cast<const char*>(text), "\xE9\x80");
  EXPECT_EQ(text.length(), 2U);
  EXPECT_EQ(WStringtoBstr(L"ab\0c"s).length(), 2U);
  EXPECT_STREQ(static_cast<const wchar_t*>(StringtoBstr({})), L"");
}

TEST(VarUtils, NarrowingKeepsEveryCharacterUpToU00FFOnly) {
  EXPECT_TRUE(fitsInBytes(L"A\u00E9\u00FF"));
  EXPECT_TRUE(fitsInBytes(nullptr));
  // U+FFE9 is what StringtoWString makes of 0xE9, yet it does not count as fitting. The lone
  // surrogate is written as \xD800 because a universal character name cannot denote one.
  for (const wchar_t* text : {L"\u0100", L"A\u0141", L"\uFFE9", L"\xD800"}) {
    EXPECT_FALSE(fitsInBytes(text));
  }
}

TEST(VarUtils, ABstrThatIsTakenOverIsLeftNull) {
  // The conversion takes the BSTR over and sets the caller's variable to null, so the second call
  // sees an empty text instead of freed memory.
  BSTR text = SysAllocString(L"card");
  EXPECT_EQ(BstrtoString(text), "card");
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(BstrtoWString(text), L"");
}

TEST(VarUtils, NumbersAreReadFromTheStartOfATextOnly) {
  // U+0131 has the low byte 0x31, the digit "1". Narrowing the text before reading it would turn
  // this row into 11, so the character has to end the number.
  const std::pair<const wchar_t*, double> cases[] = {
      {L" 12.5", 12.5}, {L"12.5mm", 12.5}, {L"1,5", 1}, {L"3e2", 300},
      {L"1\u0131", 1},  {L"inf", 0},       {L"", 0},    {nullptr, 0}};
  for (const auto& [text, number] : cases) EXPECT_EQ(WStringtoDouble(text), number);

  // A variant holding a number is not converted and gives 0; only its text form is read. A
  // CURRENCY counts ten-thousandths, so 7.5 is stored as 75000.
  EXPECT_EQ(VarianttoDouble(_variant_t(7L)), 0);
  EXPECT_EQ(VarianttoCurrency(_variant_t(L"7.5")).int64, 75000);
}

TEST(VarUtils, AnArrayIsReadInEachOfTheWaysThatItCanBeHeld) {
  // The four forms are the array, a reference to its pointer, and a reference to a variant holding
  // either of these. They share one array, which byValue owns, so a lock left by any reader would
  // show in the count checked after the loop.
  _variant_t byValue = arrayOf<short>(VT_I2, {1, -2, 3});
  VARIANT byReference = referenceTo(static_cast<void*>(&byValue.parray), VT_ARRAY | VT_I2);
  const VARIANT forms[] = {byValue, byReference, referenceTo(&byValue, VT_VARIANT),
                           referenceTo(&byReference, VT_VARIANT)};
  for (const VARIANT& form : forms) {
    std::vector<std::int16_t> values = {9};
    EXPECT_EQ(ShortArraytoVector(form, values), S_OK);
    EXPECT_THAT(values, ElementsAre(1, -2, 3));
    EXPECT_FALSE(isVariantArrayOf(form, VT_UI1));
  }
  EXPECT_EQ(byValue.parray->cLocks, 0U);

  // Unsigned elements keep their bits, so 0xFFFFFFFF is read as -1.
  std::vector<std::int32_t> values;
  EXPECT_EQ(DWordArraytoVector(arrayOf<ULONG>(VT_UI4, {0xFFFFFFFF}), values), S_OK);
  EXPECT_THAT(values, ElementsAre(-1));
}

TEST(VarUtils, ATextIsFoundInEachOfTheWaysThatItCanBeHeld) {
  _variant_t byValue(L"key");
  VARIANT byReference = referenceTo(&byValue.bstrVal, VT_BSTR);
  for (const VARIANT& form : {VARIANT(byValue), byReference, referenceTo(&byValue, VT_VARIANT),
                              referenceTo(&byReference, VT_VARIANT)}) {
    EXPECT_STREQ(getText(form), L"key");
  }

  // A null BSTR is a valid empty text. That leaves a null result to mean that the variant holds no
  // text at all, as for a number, an array of BSTRs or a null reference.
  VARIANT nullText{};
  nullText.vt = VT_BSTR;
  EXPECT_STREQ(getText(nullText), L"");
  EXPECT_STREQ(getText(referenceTo(&nullText, VT_VARIANT)), L"");
  const _variant_t texts = holding(VT_BSTR, {{1, 0}});
  for (const VARIANT& other :
       {VARIANT(_variant_t(7L)), VARIANT(texts), referenceTo(nullptr, VT_BSTR), VARIANT{}}) {
    EXPECT_EQ(getText(other), nullptr);
  }
}

TEST(VarUtils, TheTwoFamiliesOfReadersRefuseInTheirOwnWays) {
  // Only the label changes: the array still holds three single bytes. Reading it as three LONGs
  // would run past its end, so vt alone cannot decide the element type.
  _variant_t mislabelled = holding(VT_UI1, {{3, 0}});
  mislabelled.vt = VT_ARRAY | VT_I4;
  _variant_t unallocated;
  setVariantArrayType(&unallocated, VT_I4);

  const struct {
    // Aggregate initialisation with braces extends the life of a temporary bound to this
    // reference, so the arrays in the rows live as long as the table.
    const VARIANT& in;
    HRESULT typed;
    HRESULT ofVariants;
  } cases[] = {
      {_variant_t(), S_OK, DISP_E_TYPEMISMATCH},
      {_variant_t(5L), E_UNEXPECTED, DISP_E_TYPEMISMATCH},
      {holding(VT_I2, {{2, 0}}), E_UNEXPECTED, DISP_E_TYPEMISMATCH},
      {holding(VT_I4, {{0, 0}}), S_OK, DISP_E_TYPEMISMATCH},
      {holding(VT_I4, {{2, 1}}), E_UNEXPECTED, DISP_E_TYPEMISMATCH},
      {holding(VT_I4, {{2, 0}, {2, 0}}), E_UNEXPECTED, DISP_E_TYPEMISMATCH},
      {holding(VT_VARIANT, {{0, 0}}), E_UNEXPECTED, S_OK},
      {holding(VT_VARIANT, {{2, 1}}), E_UNEXPECTED, E_UNEXPECTED},
      {holding(VT_VARIANT, {{2, 0}, {2, 0}}), E_UNEXPECTED, E_UNEXPECTED},
      {referenceTo(nullptr, VT_VARIANT), E_UNEXPECTED, DISP_E_TYPEMISMATCH},
      {referenceTo(nullptr, VT_ARRAY | VT_I4), E_UNEXPECTED, DISP_E_TYPEMISMATCH},
      {mislabelled, E_UNEXPECTED, DISP_E_TYPEMISMATCH},
      {unallocated, E_UNEXPECTED, DISP_E_TYPEMISMATCH},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(&each - cases);
    // The old element tells the outcomes apart: the rows that succeed hold no elements and must
    // empty the vector, while a refused read must not clear it.
    std::vector<std::int32_t> values = {9};
    EXPECT_EQ(LongArraytoVector(each.in, values), each.typed);
    EXPECT_EQ(values.empty(), each.typed == S_OK);
    EXPECT_EQ(VariantArraytoLongVector(each.in, values), each.ofVariants);
  }
}

TEST(VarUtils, TheElementsOfAScriptsArrayAreCoerced) {
  // Elements are converted one at a time, and those before the failing one stay in the output.
  // 70000 exceeds the 32767 that a short can hold, so the shorts stop after three elements. The
  // longs take it and stop at "letters".
  const _variant_t in = arrayOf<_variant_t>(VT_VARIANT, {1L, L"12", {}, 70000L, L"letters"});
  const auto throwsComError = [](HRESULT code) {
    return testing::Throws<_com_error>(testing::Property(&_com_error::Error, code));
  };

  std::vector<std::int16_t> shorts;
  EXPECT_THAT([&] { VariantArraytoShortVector(in, shorts); }, throwsComError(DISP_E_OVERFLOW));
  EXPECT_THAT(shorts, ElementsAre(1, 12, 0));

  std::vector<std::int32_t> longs;
  EXPECT_THAT([&] { VariantArraytoLongVector(in, longs); }, throwsComError(DISP_E_TYPEMISMATCH));
  EXPECT_THAT(longs, ElementsAre(1, 12, 0, 70000));
  // The exception must still release the lock, or the array could not be freed.
  EXPECT_EQ(in.parray->cLocks, 0U);
}

TEST(VarUtils, ATypedArrayReplacesWhatTheOutputHeld) {
  _variant_t out(L"old");
  // An empty input succeeds without touching the output, so the old text is still there.
  EXPECT_EQ(ByteVectortoArray({}, &out), S_OK);
  EXPECT_EQ(out.vt, VT_BSTR);

  EXPECT_EQ(ByteVectortoArray(kBytes, &out), S_OK);
  ASSERT_EQ(out.vt, VT_ARRAY | VT_UI1);
  EXPECT_THAT(elementsOf<BYTE>(out.parray), ElementsAre(1, 2, 255));

  EXPECT_EQ(LongVectortoArray(std::vector{-1, 70000}, &out), S_OK);
  ASSERT_EQ(out.vt, VT_ARRAY | VT_I4);
  EXPECT_THAT(elementsOf<LONG>(out.parray), ElementsAre(-1, 70000));
}

TEST(VarUtils, OnlyAReferenceToAnArrayVariableIsStoredThrough) {
  SafeArray variable;
  // The variable starts without an array and receives one. The variant stays a reference, because
  // the caller reads the result through the variable.
  VARIANT out = referenceTo(static_cast<void*>(variable.put()), VT_ARRAY | VT_UI1);
  EXPECT_EQ(ByteBuffertoArray(kBytes, &out), S_OK);
  EXPECT_EQ(out.vt, VT_BYREF | VT_ARRAY | VT_UI1);
  ASSERT_TRUE(variable);
  EXPECT_THAT(elementsOf<BYTE>(variable.get()), ElementsAre(1, 2, 255));

  // References to other types are not followed: the output itself becomes a plain array. Three
  // 64-bit words have room for a whole VARIANT, so a stray write would land in memory that the
  // test owns and checks.
  for (const VARTYPE type : {VT_I2, VT_BSTR, VT_VARIANT}) {
    std::uint64_t callersMemory[3] = {};
    _variant_t other;
    static_cast<VARIANT&>(other) = referenceTo(callersMemory, type);
    EXPECT_EQ(ByteBuffertoArray(kBytes, &other), S_OK);
    EXPECT_EQ(other.vt, VT_ARRAY | VT_UI1);
    EXPECT_THAT(callersMemory, ElementsAre(0, 0, 0));
  }
}

TEST(VarUtils, AnArrayVariableKeepsItsElementType) {
  // The caller's own array is replaced.
  _variant_t bytes = arrayOf<BYTE>(VT_UI1, {7});
  VARIANT out = referenceTo(static_cast<void*>(&bytes.parray), VT_ARRAY | VT_UI1);
  EXPECT_EQ(ByteBuffertoArray(kBytes, &out), S_OK);
  EXPECT_EQ(out.vt, VT_BYREF | VT_ARRAY | VT_UI1);
  EXPECT_THAT(elementsOf<BYTE>(bytes.parray), ElementsAre(1, 2, 255));

  // An array of other elements would be read with the wrong element size, and one handed out by
  // value would never reach the caller. Every family of writers refuses, and changes nothing.
  const std::int16_t shorts[] = {1};
  const std::wstring texts[] = {L"one"};
  const std::list<std::wstring> textList = {L"one"};
  const _bstr_t bstrs[] = {L"one"};
  const struct {
    const char* writer;
    std::function<HRESULT(VARIANT*)> write;
  } writers[] = {
      {"ByteBuffertoArray", [](VARIANT* to) { return ByteBuffertoArray(kBytes, to); }},
      {"ShortVectortoArray", [&](VARIANT* to) { return ShortVectortoArray(shorts, to); }},
      {"ShortVectortoVariantArray",
       [&](VARIANT* to) { return ShortVectortoVariantArray(shorts, VT_I2, to); }},
      {"WStringVectortoVariant", [&](VARIANT* to) { return WStringVectortoVariant(texts, to); }},
      {"WStringListtoVariant", [&](VARIANT* to) { return WStringListtoVariant(textList, to); }},
      {"BstrVectortoVariant", [&](VARIANT* to) { return BstrVectortoVariant(bstrs, to); }},
      {"createVectorArray",
       [](VARIANT* to) {
         SAFEARRAY* array = nullptr;
         return createVectorArray(to, VT_UI1, 1, array);
       }},
  };
  _variant_t longs = arrayOf<LONG>(VT_I4, {-1, 70000});
  SAFEARRAY* const before = longs.parray;
  for (const auto& [writer, write] : writers) {
    SCOPED_TRACE(writer);
    // A fresh reference in each round keeps one writer's changes from reaching the next.
    VARIANT other = referenceTo(static_cast<void*>(&longs.parray), VT_ARRAY | VT_I4);
    EXPECT_EQ(write(&other), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(other.vt, VT_BYREF | VT_ARRAY | VT_I4);
    EXPECT_EQ(other.pparray, &longs.parray);
    // This has to stop the test: if the array had been replaced, the next line could read elements
    // of another size.
    ASSERT_EQ(longs.parray, before);
    EXPECT_THAT(elementsOf<LONG>(longs.parray), ElementsAre(-1, 70000));
  }
}

TEST(VarUtils, AFixedOrLockedArrayVariableIsNotReplaced) {
  _variant_t fixed = arrayOf<BYTE>(VT_UI1, {7});
  // A fixed-size array is refused with the same code as a locked one, although it has no lock.
  fixed.parray->fFeatures |= FADF_FIXEDSIZE;
  _variant_t locked = arrayOf<BYTE>(VT_UI1, {7});
  _variant_t lockedTexts = holding(VT_BSTR, {{1, 0}});
  ASSERT_EQ(SafeArrayLock(locked.parray), S_OK);
  ASSERT_EQ(SafeArrayLock(lockedTexts.parray), S_OK);
  const _bstr_t bstrs[] = {L"one"};

  const struct {
    _variant_t& variable;
    std::function<HRESULT(VARIANT*)> write;
  } cases[] = {
      {fixed, [](VARIANT* to) { return ByteBuffertoArray(kBytes, to); }},
      {locked, [](VARIANT* to) { return ByteBuffertoArray(kBytes, to); }},
      {lockedTexts, [&](VARIANT* to) { return BstrVectortoVariant(bstrs, to); }},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(&each - cases);
    SAFEARRAY* const before = each.variable.parray;
    const VARTYPE type = each.variable.vt;
    VARIANT out = referenceTo(static_cast<void*>(&each.variable.parray), type);
    EXPECT_EQ(each.write(&out), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(out.vt, VT_BYREF | type);
    EXPECT_EQ(each.variable.parray, before);
  }
  // The locks are released before the contents are checked, because elementsOf expects a lock
  // count of 0 and because a locked array cannot be destroyed.
  ASSERT_EQ(SafeArrayUnlock(locked.parray), S_OK);
  ASSERT_EQ(SafeArrayUnlock(lockedTexts.parray), S_OK);
  EXPECT_THAT(elementsOf<BYTE>(fixed.parray), ElementsAre(7));
  EXPECT_THAT(elementsOf<BYTE>(locked.parray), ElementsAre(7));
  EXPECT_THAT(elementsOf<BSTR>(lockedTexts.parray), ElementsAre(nullptr));
}

TEST(VarUtils, EveryFamilyOfWritersRefusesANullOutput) {
  SAFEARRAY* array = nullptr;
  // A null output is refused even when there is nothing to write.
  EXPECT_EQ(ShortVectortoArray({}, nullptr), E_POINTER);
  EXPECT_EQ(ByteVectortoVariantArray(kBytes, VT_UI1, nullptr), E_POINTER);
  EXPECT_EQ(WStringVectortoVariant({}, nullptr), E_POINTER);
  EXPECT_EQ(createVectorArray(nullptr, VT_I2, 1, array), E_POINTER);
}

TEST(VarUtils, NumbersBecomeVariantsOfTheTypeAskedFor) {
  // The value is -2 throughout, and the bits show how each type stores it: 0xFE in a byte,
  // 0xC0000000 as a float. Comparing the whole 64-bit field also requires the unused bytes to be
  // zero.
  const struct {
    VARTYPE asked;
    VARTYPE given;
    std::uint64_t bits;
    HRESULT result;
  } cases[] = {
      {VT_UI1, VT_UI1, 0xFE, S_OK},
      {VT_BOOL, VT_BOOL, 0xFFFE, S_OK},
      {VT_UI4, VT_UI4, 0xFFFFFFFE, S_OK},
      {VT_R4, VT_R4, 0xC0000000, S_OK},
      {VT_DATE, VT_DATE, 0xC000000000000000, S_OK},
      {VT_NULL, VT_EMPTY, 0, S_OK},
      {VT_BSTR, VT_EMPTY, 0, DISP_E_TYPEMISMATCH},
  };
  const std::int16_t values[] = {-2};
  _variant_t out;
  for (const auto& [asked, given, bits, result] : cases) {
    EXPECT_EQ(ShortVectortoVariantArray(values, asked, &out), result);
    ASSERT_EQ(out.vt, VT_ARRAY | VT_VARIANT);
    EXPECT_EQ(elementsOf<VARIANT>(out.parray).at(0).vt, given);
    EXPECT_EQ(elementsOf<VARIANT>(out.parray).at(0).ullVal, bits);
  }

  // Here an empty input yields an array without elements, whereas ByteVectortoArray leaves the
  // output alone.
  EXPECT_EQ(ByteVectortoVariantArray({}, VT_UI1, &out), S_OK);
  EXPECT_TRUE(elementsOf<VARIANT>(out.parray).empty());
}

TEST(VarUtils, AListOfTextsTakesTheFormThatTheOutputHas) {
  const std::string texts[] = {"one\0more"s, "\xE9"};
  _variant_t out;
  EXPECT_EQ(StringVectortoVariant({}, &out), S_OK);
  EXPECT_EQ(out.vt, VT_EMPTY);

  EXPECT_EQ(StringVectortoVariant(texts, &out), S_OK);
  std::vector<std::wstring> read;
  EXPECT_EQ(BstrArraytoWStringVector(out, read), S_OK);
  // The first text was cut at its null, and 0xE9 was widened with its sign, not through the code
  // page.
  EXPECT_THAT(read, ElementsAre(L"one", L"\xFFE9"));

  // An output that already holds an array of variants keeps that form, but its five elements
  // shrink to the two given.
  _variant_t script = holding(VT_VARIANT, {{5, 0}});
  EXPECT_EQ(WStringVectortoVariant(read, &script), S_OK);
  ASSERT_EQ(script.vt, VT_ARRAY | VT_VARIANT);
  const std::vector<VARIANT> elements = elementsOf<VARIANT>(script.parray);
  ASSERT_EQ(elements.size(), 2U);
  ASSERT_EQ(elements[0].vt, VT_BSTR);
  EXPECT_STREQ(elements[0].bstrVal, L"one");
}

TEST(VarUtils, NullBstrsInAnArrayAreEmptyTexts) {
  const _variant_t nulls = holding(VT_BSTR, {{2, 0}});
  std::vector<std::wstring> texts;
  EXPECT_EQ(BstrArraytoWStringVector(nulls, texts), S_OK);
  EXPECT_THAT(texts, ElementsAre(L"", L""));

  std::vector<_bstr_t> bstrs;
  _variant_t out;
  EXPECT_EQ(BstrArraytoBstrVector(nulls, bstrs), S_OK);
  EXPECT_EQ(BstrVectortoVariant(bstrs, &out), S_OK);
  // StrEq does not match a null pointer, so the null BSTRs must have come back as allocated empty
  // ones.
  EXPECT_THAT(elementsOf<BSTR>(out.parray), ElementsAre(testing::StrEq(L""), testing::StrEq(L"")));
}

TEST(VarUtils, AnArrayOfTheRightTypeIsResizedAndAnyOtherRefused) {
  _variant_t out = arrayOf<short>(VT_I2, {7});
  SAFEARRAY* array = nullptr;
  EXPECT_EQ(prepareVectorArray(&out, VT_I4, 2, array), DISP_E_TYPEMISMATCH);
  ASSERT_EQ(prepareVectorArray(&out, VT_I2, 2, array), S_OK);
  // Growing the array keeps the 7 already there and adds a zero.
  EXPECT_THAT(elementsOf<short>(array), ElementsAre(7, 0));
}

}  // namespace
}  // namespace tavrin
