/*
 * Checks the texts that the library carries as resources: its message table and its string table.
 * The message table is read once into a map by error id, which the first two tests share, while
 * the others load the file anew for each lookup. The map keeps placeholders such as %1 as they
 * stand, so those tests compare templates, and only the third test has inserts filled in.
 */
#include <map>
#include <string>
#include <utility>

#include "platform/handle.h"
#include "system/library.h"

namespace tavrin::test {
namespace {

// As the event viewer loads it.
Library loadTexts() {
  // Loaded as data, the library is mapped for its resources and none of its code runs.
  return Library(LoadLibraryExW(libraryPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
}

// Every entry of the table, by error id.
std::map<int, std::string> readMessages() {
  const Library library = loadTexts();
  std::map<int, std::string> messages;
  // The ids are the low 16 bits of a message identifier whose top two bits mark an error: 1008 is
  // looked up as 0xC00003F0. A return of zero means there is no such entry, and the id is left out
  // of the map.
  for (int id = 0; id <= 0xFFFF; ++id) {
    // FormatMessage allocates the text itself and writes its address here, which is why the
    // pointer is cast. Each pass needs a new holder for the new buffer.
    LocalMemory<char> text;
    if (FormatMessageA(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ALLOCATE_BUFFER |
                           FORMAT_MESSAGE_IGNORE_INSERTS,
                       library.get(), 0xC0000000 + id, 0x409, reinterpret_cast<char*>(text.put()),
                       0, nullptr) != 0) {
      messages[id] = text.get();
    }
  }
  return messages;
}

// Read on first use and then kept, since a reading takes 65536 lookups.
const std::map<int, std::string>& messages() {
  static const auto table = readMessages();
  return table;
}

TEST(Messages, EveryIdHasOneLineUnderItsGroupWord) {
  const struct {
    int first;
    int last;
    std::string group;
  } runs[] = {
      {0, 10, "System"},          {1001, 1014, "TQW"},        {2001, 2009, "Imaging"},
      {3001, 3025, "TQX"},        {4001, 4017, "Media"},      {5001, 5008, "Donor"},
      {5009, 5009, "Warning"},    {6001, 6025, "Memory"},     {7001, 7045, "Engine"},
      {7046, 7047, "Warning"},    {7048, 7048, "Engine"},     {8001, 8002, "OCP"},
      {9001, 9004, "Mag"},        {10001, 10003, "Contact"},  {11001, 11010, "Contactless"},
      {12001, 12009, "USB"},      {13001, 13008, "Job"},      {14001, 14004, "HCB"},
      {15001, 15002, "MAB"},      {16001, 16006, "Security"}, {17001, 17042, "Laminator"},
      {18001, 18001, "Ethernet"}, {19001, 19009, "WIFI"},     {20001, 20003, "Barcode"},
      {22009, 22009, "Barcode"},  {65001, 65029, "SDK"},      {65535, 65535, "SDK"},
  };

  // The runs below add up to 292 ids. The other five are 256 to 260: "None" and the four
  // templates, which have no group word.
  EXPECT_EQ(messages().size(), 297U);
  for (const auto& run : runs) {
    for (int id = run.first; id <= run.last; ++id) {
      // Stops before `at` would throw, and names the missing id.
      ASSERT_TRUE(messages().contains(id)) << id;
      EXPECT_THAT(messages().at(id), testing::MatchesRegex("%1 " + run.group + ": .+\\.\r\n"));
    }
  }
}

TEST(Messages, ReadToTheLetter) {
  const std::pair<int, std::string> samples[] = {
      {0, "%1 System: No error.\r\n"},
      {256, "None\r\n"},
      {1008, "%1 TQW: Command identifier 'PLK1' not found.\r\n"},
      {3007, "%1 TQX: Invalid TQX parameter (3).\r\n"},
      {4009, "%1 Media: Reserved.\r\n"},
      {5009, "%1 Warning: Ribbon is Low.\r\n"},
      {7047, "%1 Warning: Cleaning required in X cards.\r\n"},
      {17042, "%1 Laminator: MAB Bootloader mode - Firmware reload may be required.\r\n"},
      {20001, "%1 Barcode: Reader intialization error.\r\n"},
      {65001, "%1 SDK: Device not open.\r\n"},
      {65017, "%1 SDK: Unable to obtain exclusive access to device.\r\n"},
      {65535, "%1 SDK: Unexpected error.\r\n"},
  };
  for (const auto& [id, text] : samples) EXPECT_EQ(messages().at(id), text);
}

TEST(Messages, TemplatesShowTheInsertsOfARecord) {
  const std::pair<DWORD, std::string> templates[] = {{0xC0000101, "a\r\r\n"},
                                                     {0xC0000102, "a\rb\r\r\n"},
                                                     {0xC0000103, "a\rb\rc\r\r\n"},
                                                     {0xC0000104, "a\rb\rc\r\r\n"}};
  const char* texts[] = {"a", "b", "c"};
  auto* const inserts = const_cast<va_list*>(texts);
  for (const auto& [id, expected] : templates) {
    // Zeroed, so that a failed call shows as an empty text in the comparison.
    char text[32] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ARGUMENT_ARRAY, loadTexts().get(),
                   id, 0x409, text, sizeof text, inserts);
    EXPECT_EQ(text, expected);
  }
}

TEST(Messages, TheStringTableHoldsItsTwoTexts) {
  char text[32] = {};
  LoadStringA(loadTexts().get(), 100, text, sizeof text);
  EXPECT_STREQ(text, "TavrinPrinter");
  LoadStringA(loadTexts().get(), 530, text, sizeof text);
  EXPECT_STREQ(text, "Win32 error.");
}

}  // namespace
}  // namespace tavrin::test
