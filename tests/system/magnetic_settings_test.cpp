// The stripe's settings, from JobControl and CustomMagSettings to the job document.
#include <fmt/core.h>

#include "documents/literal.h"
#include "system/printer_fixture.h"
#include "system/type_library.h"

namespace tavrin::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// A Rig whose simulated printer has the given magnetic encoder, such as "iso" or "iso,jis". The
// lambda copies the pointer and not the text, so `encoder` has to outlive it, as a string literal
// does.
struct MagRig : Rig {
  MagRig(Family family, const char* encoder)
      : Rig({.family = family,
             .prepare = [=](State& state) { state.capabilities.magEncoder = encoder; }}) {
    // A failure here is recorded but doesn't stop the test, which would then go on with a null
    // `tracks`.
    EXPECT_TRUE(ok(control->get_CustomMagSettings(&tracks)));
  }

  // For each track: density, bits, parity, sentinel format, start and end sentinel.
  Texts layouts() const {
    // The entries follow the track numbers, so index 0 is track 1. "210 7 0 0 % ?" reads as
    // density 210, 7 bits, parity 0, format 0, and the sentinels % and ?.
    Texts texts;
    for (const MagTrackNumberEnum track : {MagTrack1, MagTrack2, MagTrack3}) {
      LONG density = 0;
      unsigned char bits = 0;
      MagDataCharParityEnum parity{};
      MagDataFormatEnum format{};
      OutText start;
      OutText end;
      EXPECT_TRUE(ok(tracks->GetMagTrackDensity(track, &density)));
      EXPECT_TRUE(ok(tracks->GetMagTrackBitsPerChar(track, &bits)));
      EXPECT_TRUE(ok(tracks->GetMagTrackDataParity(track, &parity)));
      EXPECT_TRUE(ok(tracks->GetMagTrackSentinelFormat(track, &format, &start, &end)));
      // fmt prints an unsigned char as a number, so `bits` needs no cast. An empty end sentinel
      // leaves a trailing space, as in "75 255 0 1 A ".
      texts.push_back(fmt::format("{} {} {} {} {} {}", density, bits, int{parity}, int{format},
                                  start.str(), end.str()));
    }
    return texts;
  }

  std::string encode(const wchar_t* track1, const wchar_t* track2, const wchar_t* track3) {
    // Sends a whole job, so it also uses up the settings meant for the next one. An empty text
    // leaves its track out of the document.
    EXPECT_TRUE(ok(
        job->MagDataOnly(1, _bstr_t(track1), _bstr_t(track2), _bstr_t(track3), &actionId, &alarm)));
    return withoutJobNumber(lastJob().document);
  }

  // The control hands out the same object on a second request, so this pointer also sees what the
  // control's own calls do to the layouts.
  ComPtr<ICustomMagSettings> tracks;
};

// What the tracks hold before anything is set, and again after a job. Track 3 differs from track 2
// only in its density.
const Texts kStandardLayouts = {"210 7 0 0 % ?", "75 5 0 0 ; ?", "210 5 0 0 ; ?"};

// A caller compiled against the interface finds a member by its position, so a change of order
// would break it. The encoding type has a setter but no getter; that is why `layouts` can't show
// it and the tests look for it in the document.
TEST(CustomMagSettingsObject, HasItsMembersInTheirPublishedOrder) {
  const std::vector<Member> members = {
      {"SetMagTrackDensity", 1},        {"GetMagTrackDensity", 2},
      {"SetMagTrackSentinelFormat", 3}, {"GetMagTrackSentinelFormat", 4},
      {"SetMagTrackBitsPerChar", 5},    {"GetMagTrackBitsPerChar", 6},
      {"SetMagTrackDataParity", 7},     {"GetMagTrackDataParity", 8},
      {"SetMagTrackEncodingType", 9},
  };
  expectMembers(IID_ICustomMagSettings, members);
}

TEST(CustomMagSettingsObject, StoresEachTrackApartAndUnchecked) {
  const MagRig rig(Family::Series8, "iso");
  ComPtr<ICustomMagSettings> again;
  ASSERT_TRUE(ok(rig.control->get_CustomMagSettings(&again)));
  EXPECT_EQ(again.Get(), rig.tracks.Get());
  EXPECT_EQ(rig.layouts(), kStandardLayouts);

  // Four values that make no sense on a stripe are accepted, each on one track. The null end
  // sentinel reads back as an empty text, and whatever wasn't set keeps its standard value.
  EXPECT_TRUE(ok(rig.tracks->SetMagTrackDensity(MagTrack1, -5)));
  EXPECT_TRUE(ok(rig.tracks->SetMagTrackBitsPerChar(MagTrack2, 255)));
  EXPECT_TRUE(ok(rig.tracks->SetMagTrackDataParity(MagTrack3, unlisted<MagDataCharParityEnum>(9))));
  EXPECT_TRUE(ok(rig.tracks->SetMagTrackSentinelFormat(MagTrack2, Hex, _bstr_t(L"A"), nullptr)));
  EXPECT_THAT(rig.layouts(), ElementsAre("-5 7 0 0 % ?", "75 255 0 1 A ", "210 5 9 0 ; ?"));
}

TEST(CustomMagSettingsObject, ChecksPointersAndTheModelBeforeTheTrackNumber) {
  const MagRig rig(Family::Series8, "iso");
  ICustomMagSettings& tracks = *rig.tracks.Get();
  // Outside the enumeration, so each call up to the loop is wrong in two ways at once. The error
  // that comes back tells which check ran first.
  const auto track4 = unlisted<MagTrackNumberEnum>(3);
  const auto refused = [](HRESULT result, const char* member, const char* text = "") {
    EXPECT_EQ(outcome(result), invalidArgument(member, text));
  };
  MagDataFormatEnum format{};
  OutText start;
  refused(tracks.GetMagTrackDensity(track4, nullptr), "GetMagTrackDensity",
          "Argument 'density' cannot be NULL.");
  refused(tracks.GetMagTrackBitsPerChar(track4, nullptr), "GetMagTrackBitsPerChar",
          "Argument 'bitsPerChar' cannot be NULL.");
  refused(tracks.GetMagTrackDataParity(track4, nullptr), "GetMagTrackDataParity",
          "Argument 'dataParity' cannot be NULL.");
  // One null among the three pointers is enough, and the text doesn't say which it was.
  refused(tracks.GetMagTrackSentinelFormat(track4, &format, &start, nullptr),
          "GetMagTrackSentinelFormat", "Arguments cannot be NULL.");
  // The model is refused although the track number is wrong as well, so the model is checked
  // first.
  EXPECT_EQ(outcome(tracks.SetMagTrackEncodingType(track4, ISO)),
            invalidDevice("SetMagTrackEncodingType"));

  // With valid pointers the track number is the only thing left to refuse. The null sentinels in
  // the last call are no fault, as other tests set them with success.
  for (const MagTrackNumberEnum track : {track4, unlisted<MagTrackNumberEnum>(-1)}) {
    LONG density = 0;
    refused(tracks.GetMagTrackDensity(track, &density), "GetMagTrackDensity");
    refused(tracks.SetMagTrackDensity(track, 75), "SetMagTrackDensity");
    refused(tracks.SetMagTrackBitsPerChar(track, 8), "SetMagTrackBitsPerChar");
    refused(tracks.SetMagTrackDataParity(track, Even), "SetMagTrackDataParity");
    refused(tracks.SetMagTrackSentinelFormat(track, Hex, nullptr, nullptr),
            "SetMagTrackSentinelFormat");
  }
}

TEST(MagneticSettings, LayTheTracksOutAsTheStandardPrescribes) {
  const MagRig rig(Family::Series8, "iso,jis");
  // Custom prescribes no layout of its own and leaves the tracks as they were.
  EXPECT_TRUE(ok(rig.control->put_MagEncodingType(Custom)));
  EXPECT_EQ(rig.layouts(), kStandardLayouts);
  EXPECT_TRUE(ok(rig.control->put_MagEncodingType(JIS)));
  EXPECT_TRUE(ok(rig.control->MagConfiguration(Back, HighCo, AAMVA, Ascii, Ascii, Ascii, 1)));
  // Track 1 still has its JIS layout after the change to AAMVA, which touched only track 3 here.
  // Choosing a standard therefore doesn't first put the tracks back.
  EXPECT_THAT(rig.layouts(), ElementsAre("210 8 1 1 0xFF 0xFF", "75 5 0 0 ; ?", "210 7 0 0 % ?"));
}

// AAMVA is refused with "jis" alone but accepted with "iso,jis" in the test above, so it depends
// on the ISO encoder.
TEST(MagneticSettings, RefuseAStandardThatTheEncoderCannotWrite) {
  const MagRig rig(Family::Series8, "jis");
  EXPECT_EQ(outcome(rig.control->put_MagEncodingType(ISO)),
            invalidArgument("SetMagEncodingType", "Invalid magnetic encoding type: ISO."));
  EXPECT_EQ(outcome(rig.control->put_MagEncodingType(AAMVA)),
            invalidArgument("SetMagEncodingType", "Invalid magnetic encoding type: AAMVA."));
  // A refused standard leaves the layouts alone.
  EXPECT_EQ(rig.layouts(), kStandardLayouts);
}

TEST(MagneticSettings, ShowInTheNextDocumentOnly) {
  // Not a Series8, which refuses SetMagTrackEncodingType.
  MagRig rig(Family::PrintFarm, "iso");
  // The braces make the calls run in the order written, and all of them have run before the first
  // result is checked.
  for (const HRESULT result : {
           rig.control->put_CardType(_bstr_t(L"PVC")),  // one that leaves the coercivity open
           rig.control->MagConfiguration(Front, LowCo, Custom, Ascii, Ascii, Hex, VARIANT_FALSE),
           rig.tracks->SetMagTrackEncodingType(MagTrack1, AAMVA),
           rig.tracks->SetMagTrackDensity(MagTrack1, 75),
           rig.tracks->SetMagTrackDataParity(MagTrack2, Even),
           rig.tracks->SetMagTrackSentinelFormat(MagTrack2, Ascii, nullptr, _bstr_t(L"<")),
           rig.tracks->SetMagTrackBitsPerChar(MagTrack3, 8),
           rig.tracks->SetMagTrackSentinelFormat(MagTrack3, Hex, _bstr_t(L"0x01"),
                                                 _bstr_t(L"0x02")),
       }) {
    EXPECT_EQ(result, S_OK);
  }

  // Track 1 keeps its 7 bits beside the new density of 75. Track 2 got a null start sentinel and
  // shows the standard ";", while its "<" is escaped for XML. The hex data "3F" gains its 0x
  // prefix in the document.
  EXPECT_THAT(rig.encode(L"ONE", L"22", L"3F"), HasSubstr(indented(R"(
    <side name="front">
      <magdata format="custom" coercivity="low" verify="no">
        <track number="1" type="aamva" data_encoding="ascii" density="75" bits="7" parity="odd" sentinel_format="ascii" sentinel_start="%" sentinel_end="?">ONE</track>
        <track number="2" data_encoding="ascii" density="75" bits="5" parity="even" sentinel_format="ascii" sentinel_start=";" sentinel_end="&lt;">22</track>
        <track number="3" data_encoding="hex" density="210" bits="8" parity="odd" sentinel_format="hex" sentinel_start="0x01" sentinel_end="0x02">0x3F</track>
      </magdata>
    </side>
)")));

  // The job has used up the settings: the layouts are standard again, and the next document goes
  // back to ISO, the back side, high coercivity and verification.
  EXPECT_EQ(rig.layouts(), kStandardLayouts);
  EXPECT_THAT(rig.encode(L"", L"", L"33"), HasSubstr(indented(R"(
    <side name="back">
      <magdata format="iso" coercivity="high" verify="yes">
        <track number="3" data_encoding="ascii" density="210" bits="5" parity="odd" sentinel_format="ascii" sentinel_start=";" sentinel_end="?">33</track>
      </magdata>
    </side>
)")));
}

// A track's own encoding type is the exception to the rule of the test above: neither a job nor
// Close resets it.
TEST(MagneticSettings, KeepATracksOwnTypeAcrossJobsAndClose) {
  MagRig rig(Family::Series7, "iso");
  EXPECT_TRUE(ok(rig.tracks->SetMagTrackEncodingType(MagTrack2, Binary)));
  rig.printCard();
  ASSERT_TRUE(ok(rig.job->Close()));
  // Refused while closed, so this ISO must not replace the stored Binary.
  EXPECT_EQ(outcome(rig.tracks->SetMagTrackEncodingType(MagTrack2, ISO)),
            notOpen("SetMagTrackEncodingType"));
  ASSERT_TRUE(ok(rig.open(rig.printer.address())));
  // Custom wasn't set when the type was stored, so storing it doesn't depend on the standard then
  // in force.
  EXPECT_TRUE(ok(rig.control->put_MagEncodingType(Custom)));
  EXPECT_THAT(rig.encode(L"", L"22", L""), HasSubstr(R"(<track number="2" type="binary" )"));
}

}  // namespace
}  // namespace tavrin::test
