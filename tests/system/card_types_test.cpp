/*
 * Checks how a caller's text selects one of the card types that the open printer lists, and what
 * is answered when none fits. A test puts its list into the simulator's State, mostly through
 * prepare before the rig opens. It then chooses with select and reads the choice back with
 * cardType, while the document of a printed card shows the number that the printer gets. The list
 * is read when first needed and then kept, so the test that swaps it after a read closes and opens
 * the printer again.
 */
#include <functional>

#include "system/printer_fixture.h"

namespace tavrin::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

const std::string kUnknown = "Invalid/Unknown card type.";

std::string cardType(const Client& client) {
  OutText name;
  EXPECT_TRUE(ok(client.control->get_CardType(&name)));
  return name.str();
}

// Gives "S_OK" or the whole failure as text, so choices and refusals are compared alike. A null
// card goes as a null BSTR.
std::string select(const Client& client, const wchar_t* card) {
  return outcome(client.control->put_CardType(_bstr_t(card)));
}

Texts cardTypes(const Client& client) {
  _variant_t names;
  EXPECT_TRUE(ok(client.control->GetAvailableCardTypes(&names)));
  return textsOf(names);
}

TEST(CardTypes, AreChosenByNameOrByNumber) {
  const Rig rig;
  // With nothing chosen yet, the default type is reported by its name.
  EXPECT_EQ(cardType(rig), "PVC HiCo");
  // A text that is no name counts by its leading digits, so "3x" is type 3.
  const std::pair<const wchar_t*, const char*> choices[] = {
      {L"PVC", "PVC"}, {L"12", "Composite"}, {L"3x", "PVC LoCo"}};
  for (const auto& [text, name] : choices) {
    EXPECT_EQ(select(rig, text), "S_OK");
    EXPECT_EQ(cardType(rig), name);
  }
  // Names are matched by case, and a blank before a number is not skipped. 4294967297 is 2 to the
  // 32nd plus 1: cut to 32 bits it would be 1 and choose PVC.
  for (const wchar_t* text : {L"pvc", L"4", L" 1", L"4294967297", L""}) {
    EXPECT_EQ(select(rig, text), invalidArgument("SetCardType", kUnknown)) << narrow(text);
  }
  EXPECT_EQ(select(rig, nullptr), invalidArgument("SetCardType", kUnknown));
  // None of the refused texts moved the last good choice.
  EXPECT_EQ(cardType(rig), "PVC LoCo");
  EXPECT_EQ(rig.printer.commands().size(), 1) << "the list is read once";
}

// A printer's own names may begin with digits. A text of digits alone is a number all the same.
TEST(CardTypes, ANameThatBeginsWithADigitChoosesItsCard) {
  Rig rig({.prepare = [](State& state) {
    state.capabilities.cardTypes = {
        {2, "PVC", ""}, {3, "30 mil PVC", ""}, {4, "30", ""}, {30, "Composite", ""}};
  }});
  // "30" is the name of type 4 but chooses type 30, as digits alone are a number. "30 mil PVC" is
  // matched as a whole name before its digits count. "30x" is no name, so its digits choose type
  // 30.
  const std::pair<const wchar_t*, const char*> choices[] = {
      {L"30", "Composite"}, {L"30x", "Composite"}, {L"PVC", "PVC"}, {L"30 mil PVC", "30 mil PVC"}};
  for (const auto& [text, name] : choices) {
    EXPECT_EQ(select(rig, text), "S_OK");
    EXPECT_EQ(cardType(rig), name) << narrow(text);
  }
  EXPECT_THAT(rig.printCard().document, HasSubstr(R"(<card source="1" type="3" )"));
}

// Earlier releases listed the bytes from 0x80 on as U+FF80 to U+FFFF, and a program may have kept a
// name so. A character in between would lose its high byte.
TEST(CardTypes, AreChosenByTheNamesThatEarlierReleasesListed) {
  // The byte E9 taken as a signed char is -23, which widens to FFE9. That is how the older
  // spelling arises.
  const Rig rig({.prepare = [](State& state) {
    state.capabilities.cardTypes = {{1, "PVC", ""}, {5, "Caf\xE9", ""}};
  }});
  // The three ways to name a card are brought to one form, the card's name or the failure, so that
  // one loop tests them all.
  const struct {
    const char* member;
    // The card that the member chose or described, or its failure.
    std::function<std::string(const wchar_t*)> call;
    std::string refused;
  } members[] = {
      {"SetCardType",
       [&](const wchar_t* name) {
         const std::string result = select(rig, name);
         return result == "S_OK" ? cardType(rig) : result;
       },
       invalidArgument("SetCardType", kUnknown)},
      {"JobConfiguration",
       [&](const wchar_t* name) {
         // JobConfiguration hands the name on, and its failure bears the name SetCardType.
         const std::string result =
             outcome(rig.control->JobConfiguration(CardFeeder, _bstr_t(name), 30, NoData, 0));
         return result == "S_OK" ? cardType(rig) : result;
       },
       invalidArgument("SetCardType", kUnknown)},
      {"GetCardTypeInformation",
       [&](const wchar_t* name) {
         OutText xml;
         const std::string result =
             outcome(rig.control->GetCardTypeInformation(_bstr_t(name), &xml));
         // This member describes a card without choosing it, so cardType would tell nothing. Type
         // 5 in its XML stands for the name instead.
         const bool describesIt = xml.str().find("<type>5</type>") != std::string::npos;
         return result == "S_OK" && describesIt ? "Caf\u00E9" : result;
       },
       invalidArgument("GetCardTypeInformation", kUnknown)},
  };
  for (const auto& [member, call, refused] : members) {
    for (const wchar_t* name : {L"Caf\u00E9", L"Caf\uFFE9"}) {
      // Going back to PVC each time keeps a call that chose nothing from passing on the choice of
      // the one before.
      ASSERT_EQ(select(rig, L"PVC"), "S_OK");
      EXPECT_EQ(call(name), "Caf\u00E9") << member;
    }
    ASSERT_EQ(select(rig, L"PVC"), "S_OK");
    // 01E9 has the low byte E9 too, so it would match if it were merely narrowed.
    EXPECT_EQ(call(L"Caf\u01E9"), refused) << member;
  }
}

TEST(CardTypes, AreAllFoundWhenOneHasNoName) {
  const Rig rig({.prepare = [](State& state) {
    // The nameless type stands in the middle, so a reader that stopped at it would lose the last
    // one.
    state.capabilities.cardTypes = {{1, "First", ""}, {7, "", ""}, {9, "Last", ""}};
  }});
  EXPECT_THAT(cardTypes(rig), ElementsAre("First", "Last"));
  EXPECT_EQ(cardType(rig), "") << "the default type is not among them";
  EXPECT_EQ(select(rig, L"Last"), "S_OK");
  EXPECT_EQ(cardType(rig), "Last");

  OutText xml;
  EXPECT_TRUE(ok(rig.control->GetCardTypeInformation(_bstr_t(L"Last"), &xml)));
  EXPECT_EQ(xml.str(),
            "<card>\n"
            "\t<information>\n"
            "\t\t<type>9</type>\n"
            "\t\t<description>Last</description>\n"
            "\t\t<thickness>30</thickness>\n"
            "\t\t<mag_stripe>no</mag_stripe>\n"
            "\t</information>\n"
            "</card>\n");
}

TEST(CardTypes, AreThoseOfThePrinterThatIsOpen) {
  Rig rig;
  EXPECT_THAT(cardTypes(rig), ElementsAre("PVC", "PVC HiCo", "PVC LoCo", "Composite"));
  ASSERT_TRUE(ok(rig.job->Close()));
  rig.printer.change([](State& state) { state.capabilities.cardTypes = {{2, "Paper", ""}}; });
  ASSERT_TRUE(ok(rig.open(rig.printer.address())));

  // The variant comes in holding an array, as a script may pass it. The list must replace that
  // content, not be added to it.
  _variant_t names = variantArray({L"a script's array"});
  EXPECT_TRUE(ok(rig.control->GetAvailableCardTypes(&names)));
  EXPECT_EQ(names.vt, VT_ARRAY | VT_VARIANT);
  EXPECT_THAT(textsOf(names), ElementsAre("Paper"));
}

TEST(CardTypes, CheckTheirArgumentsAndThenReadTheList) {
  Rig rig;
  const char* member = "GetCardTypeInformation";
  OutText xml;
  // The unusable answer waits for the first read of the list. The three argument failures come
  // before that read, so it is select that meets it, with 65007.
  rig.printer.inject({.kind = FaultKind::Canned, .command = Code::GetCapabilities});
  EXPECT_EQ(outcome(rig.control->GetAvailableCardTypes(nullptr)),
            invalidArgument("GetAvailableCardTypes", "Argument 'cardTypes' is NULL."));
  // Both arguments are null, and the card type is the one reported: it is checked first.
  EXPECT_EQ(outcome(rig.control->GetCardTypeInformation(nullptr, nullptr)),
            invalidArgument(member, "Argument 'cardType' is Empty or NULL."));
  EXPECT_EQ(outcome(rig.control->GetCardTypeInformation(_bstr_t(L"PVC"), nullptr)),
            invalidArgument(member, "Argument 'xmlCardData' is NULL."));
  EXPECT_THAT(select(rig, L"PVC"), HasSubstr("SetCardType Failed (65007)"));
  EXPECT_EQ(outcome(rig.control->GetCardTypeInformation(_bstr_t(L"1"), &xml)),
            invalidArgument(member, kUnknown));
}

TEST(CardTypes, FailJobConfigurationUnlessNoneIsNamed) {
  Rig rig;
  EXPECT_EQ(select(rig, L"PVC"), "S_OK");
  // An empty name keeps the PVC chosen before, whereas put_CardType refuses an empty text.
  EXPECT_TRUE(ok(rig.control->JobConfiguration(CardFeeder, _bstr_t(L""), 30, NoData, 0)));
  // The feeder is taken over before the type fails: the card printed next has source 0 and still
  // type 1.
  EXPECT_EQ(outcome(rig.control->JobConfiguration(ATMSlot, _bstr_t(L"Gold"), 30, NoData, 0)),
            invalidArgument("SetCardType", kUnknown));
  EXPECT_THAT(rig.printCard().document, HasSubstr(R"(<card source="0" type="1" )"));
}

TEST(CardTypes, AreIgnoredWhileAPrinterWithoutThemIsOpen) {
  Rig rig({.family = Family::Series7});
  // Such a printer is not even asked for a list, and the card goes out as type 2 whatever was
  // chosen. Only the check for an open printer remains, as the last line shows.
  EXPECT_EQ(select(rig, L"7"), "S_OK");
  EXPECT_THAT(rig.printer.commands(), testing::IsEmpty());
  EXPECT_THAT(rig.printCard().document, HasSubstr(R"( type="2" )"));
  ASSERT_TRUE(ok(rig.job->Close()));
  EXPECT_EQ(select(rig, L"7"), notOpen("SetCardType"));
}

}  // namespace
}  // namespace tavrin::test
