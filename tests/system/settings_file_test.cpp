// LoadJobConfigFile. The meaning of each element is tested with its reader, in tests/state.
#include <fstream>

#include "system/printer_fixture.h"

namespace tavrin::test {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::StartsWith;

// A file for the length of a test.
class File {
 public:
  File(std::filesystem::path path, const std::string& text) : mPath(std::move(path)) {
    std::filesystem::create_directories(mPath.parent_path());
    // Binary mode keeps line ends and a byte order mark as given. The stream closes with the
    // statement, so the file is ready when the constructor returns.
    std::ofstream(mPath, std::ios::binary) << text;
  }
  ~File() { DeleteFileW(mPath.c_str()); }

  const wchar_t* path() const { return mPath.c_str(); }

 private:
  std::filesystem::path mPath;
};

constexpr const wchar_t* kPath = LR"(C:\Badges\job.xml)";

std::string settings(const std::string& elements) {
  return "<TavrinPrinterSettings>" + elements + "</TavrinPrinterSettings>";
}

HRESULT load(const Client& client, const wchar_t* path) {
  return client.job->LoadJobConfigFile(_bstr_t(path));
}

// The magnetic data give the file's MagData settings a place to show in the document. The job
// number is removed so that two badges can be compared.
std::string printBadge(Rig& rig) {
  EXPECT_TRUE(ok(rig.addLayer(Front, Color, bitmap(24))));
  EXPECT_TRUE(ok(rig.job->PrintGraphicsLayersWithMagData(0, nullptr, _bstr_t(L"12"), nullptr,
                                                         &rig.actionId, &rig.alarm)));
  return withoutJobNumber(rig.lastJob().document);
}

TEST(SettingsFile, ShowsInTheNextJobAndNotInTheOneAfter) {
  Rig rig;
  // Printed before the file is loaded, as the measure for the last check: after one job the
  // settings must be gone without a trace.
  const std::string usual = printBadge(rig);
  // The text begins with the three bytes of a UTF-8 byte order mark, which the parser has to
  // accept.
  const File file(kPath, "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n" + settings(R"(
    <dmOrientation>portrait</dmOrientation> <dmCopies>3</dmCopies>
    <dmDefaultSource>single card feed slot</dmDefaultSource> <PrintSide>both</PrintSide>
    <FrontRotation>yes</FrontRotation> <CardType>12</CardType> <Thickness>40</Thickness>
    <EraseCardImmediately>yes</EraseCardImmediately> <Destination>reject tray</Destination>
    <SharpeningFilter>high</SharpeningFilter>
    <MagData>
      <MagVerifyRequired>no</MagVerifyRequired> <MagEncodeCoercivity>loco</MagEncodeCoercivity>
      <MagStripeLocation>front</MagStripeLocation>
      <TrackAttributes><Track_2 TrackDensity="210" SentinelStart="&lt;"/></TrackAttributes>
    </MagData>)"));

  ASSERT_TRUE(ok(load(rig, file.path())));
  // The values are translated, not copied: "yes" for the rotation becomes 180, "loco" becomes
  // "low" and "reject tray" becomes "reject". The sentinel is read as one character and escaped
  // again on output.
  EXPECT_THAT(
      printBadge(rig),
      AllOf(HasSubstr(R"(<card source="0" type="12" copies="3" read="none" thickness="40" )"
                      R"(destination="reject" delete="yes">)"),
            HasSubstr(
                R"(<side name="front" orientation="portrait" rotation="180" sharpness="high">)"),
            HasSubstr(R"(coercivity="low" verify="no">)"), HasSubstr(R"(density="210")"),
            HasSubstr(R"(sentinel_start="&lt;")")));
  EXPECT_EQ(printBadge(rig), usual);
}

TEST(SettingsFile, WithoutAPathItIsTheOneNamedAfterThePrinter) {
  Rig rig;  // Q8A123400567
  rig.printCard();
  // An empty path and a null one both mean that none was given.
  for (const wchar_t* none : {L"", static_cast<const wchar_t*>(nullptr)}) {
    const File file(LR"(C:\Tavrin\Config\PS_SNO_140788279.xml)",
                    settings("<dmCopies>7</dmCopies>"));
    ASSERT_TRUE(ok(load(rig, none)));
    ASSERT_TRUE(ok(rig.job->JobReprint(0, &rig.alarm)));
    EXPECT_EQ(rig.lastJob().copies, 7);
    // This gives the next round an ordinary job to reprint, so seven copies there can't be left
    // over from this round.
    rig.printCard();
  }
}

TEST(SettingsFile, ItsPathIsNotNarrowed) {
  Rig rig;
  // The letter's code is 0x0141, whose low byte is 0x41, an "A". A path cut down to bytes would
  // therefore open the second file, and the thickness tells which was read: 40 or 10.
  const File meant(L"C:\\Badges\\\u0141.xml", settings("<Thickness>40</Thickness>"));
  const File narrowed(L"C:\\Badges\\A.xml", settings("<Thickness>10</Thickness>"));

  ASSERT_TRUE(ok(load(rig, meant.path())));
  EXPECT_THAT(rig.printCard().document, HasSubstr(R"(thickness="40")"));
}

TEST(SettingsFile, OneThatCannotBeUsedChangesNothing) {
  // This client was never opened, and that is reported before the missing file is.
  EXPECT_EQ(outcome(load(Client(), kPath)), notOpen("LoadJobConfigFile"));

  Rig rig;
  // Only the beginning is compared, since the reason that follows comes with the failure to open
  // the file.
  EXPECT_THAT(outcome(load(rig, kPath)),
              StartsWith(failure("LoadJobConfigFile", 65535, "Error opening file: ")));
  // An empty file, one whose root is never closed and one with the wrong root. The last two
  // contain a thickness that could be picked up before the error is noticed.
  const std::tuple<const char*, int, const char*> cases[] = {
      {"", 65010, "SDK: XML Parse error.\r\n"},
      {"<TavrinPrinterSettings><Thickness>40</Thickness>", 65010, "SDK: XML Parse error.\r\n"},
      {"<Settings><Thickness>40</Thickness></Settings>", 65009,
       "SDK: Path to XML element not found.\r\n"},
  };
  for (const auto& [text, id, message] : cases) {
    const File file(kPath, text);
    EXPECT_EQ(outcome(load(rig, file.path())), failure("LoadJobConfigFile", id, message));
  }
  // The thickness is still 30, not the 40 of the refused files.
  EXPECT_THAT(rig.printCard().document, HasSubstr(R"(thickness="30")"));
}

}  // namespace
}  // namespace tavrin::test
