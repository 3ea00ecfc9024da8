#include "system/printer_fixture.h"

#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>

#include "support/eventually.h"

namespace tavrin::test {
namespace {

class FreshSettings : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo& /*test*/) override {
    writeSettings("CommDelay: 0\r\n");
  }
};

const bool kListening = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new FreshSettings);
  return true;
}();

void require(HRESULT result) {
  if (result != S_OK) throw std::runtime_error(outcome(result));
}

std::function<void()> gReentry;

void CALLBACK runReentry(HWND /*window*/, UINT /*message*/, UINT_PTR timer, DWORD /*time*/) {
  KillTimer(nullptr, timer);
  std::exchange(gReentry, nullptr)();
}

}  // namespace

std::filesystem::path settingsPath() {
  return R"(C:\ProgramData\Pelko Technologies\QLT Series Card Printer SDK\Configuration.txt)";
}

std::string settingsText() {
  std::ostringstream text;
  text << std::ifstream(settingsPath(), std::ios::binary).rdbuf();
  return text.str();
}

void writeSettings(const std::string& text) {
  std::filesystem::create_directories(settingsPath().parent_path());
  std::ofstream(settingsPath(), std::ios::binary) << text;
}

Bytes bitmap(int bitsPerPixel, int width, int height, std::uint8_t seed) {
  const DWORD palette = bitsPerPixel <= 8 ? sizeof(RGBQUAD) << bitsPerPixel : 0;
  const DWORD start = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + palette;
  const DWORD pixels = (width * bitsPerPixel + 31) / 32 * 4 * height;
  const BITMAPFILEHEADER file{
      .bfType = 'B' | 'M' << 8, .bfSize = start + pixels, .bfOffBits = start};
  const BITMAPINFOHEADER info{sizeof info, width, height, 1, static_cast<WORD>(bitsPerPixel)};

  Bytes image(file.bfSize);
  std::memcpy(image.data(), &file, sizeof file);
  std::memcpy(image.data() + sizeof file, &info, sizeof info);
  std::uint32_t noise = seed;
  for (std::uint8_t& byte : std::span(image).subspan(start)) {
    noise = noise * 1'664'525 + 1'013'904'223;
    byte = static_cast<std::uint8_t>(noise >> 24);
  }
  return image;
}

std::string withoutJobNumber(const std::string& document) {
  const std::regex uuid("[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}");
  return std::regex_replace(document, uuid, "UUID");
}

HeldMutex::HeldMutex(const std::string& name) : mMutex(CreateMutexA(nullptr, FALSE, name.c_str())) {
  if (WaitForSingleObject(mMutex.get(), 60'000) == WAIT_TIMEOUT) throw std::runtime_error(name);
}

HeldMutex::~HeldMutex() { ReleaseMutex(mMutex.get()); }

Handle blockMutex(const std::string& name) {
  Handle event;
  EXPECT_TRUE(eventually([&] {
    event.reset(CreateEventA(nullptr, FALSE, FALSE, name.c_str()));
    return !!event;
  }));
  return event;
}

void reenter(std::function<void()> function) {
  gReentry = std::move(function);
  SetTimer(nullptr, 0, USER_TIMER_MINIMUM, runReentry);
  // Due before the library's wait begins, however short that is.
  while (HIWORD(GetQueueStatus(QS_TIMER)) == 0) Sleep(USER_TIMER_MINIMUM);
}

std::string LoggedOutcome::operator()(HRESULT result) {
  using testing::ElementsAre, testing::Field;
  std::string text = outcome(result);
  std::smatch head;
  if (std::regex_search(text, head, std::regex(R"(\w+ Failed \(\d+\) - )"))) {
    EXPECT_THAT(mEvents.records(),
                ElementsAre(AllOf(
                    Field(&EventRecord::type, EVENTLOG_ERROR_TYPE),
                    Field(&EventRecord::id, 0xC000'0000 + LOWORD(result)),
                    Field(&EventRecord::inserts, ElementsAre(testing::EndsWith(head.str()))))))
        << text;
  } else {
    EXPECT_THAT(mEvents.records(), testing::IsEmpty()) << text;
  }
  mEvents.clear();
  return text;
}

Client::Client() {
  require(job->get_Device(&device));
  require(job->get_JobControl(&control));
  require(job->get_Laminator(&laminator));
  require(job->get_FileSystem(&files));
}

bool Client::isOpen() const {
  VARIANT_BOOL answer = VARIANT_FALSE;
  require(job->get_IsOpen(&answer));
  return answer == VARIANT_TRUE;
}

HRESULT Client::addLayer(SideEnum side, PrintTypeEnum type, const Bytes& image) const {
  return job->BuildGraphicsLayers(side, type, 0, 0, 0, -1, BMP, byteArray(image));
}

Rig::Rig(const RigOptions& options)
    : RigPrinter{simulator::NetworkPrinter({.address = options.address, .family = options.family})},
      quiet(R"(Global\QLT-AtomicOperation-)" + options.address) {
  if (options.prepare) printer.change(options.prepare);
  require(open(options.address));
  if (!printer.waitUntilDisconnected()) throw std::runtime_error("Open left a connection");
  printer.clearRecord();
}

simulator::Job Rig::printCard() {
  require(addLayer(Front, Color, bitmap(24)));
  require(print());
  return lastJob();
}

simulator::Job Rig::lastJob() const {
  const std::vector<simulator::Job> jobs = printer.jobs();
  if (jobs.empty()) throw std::runtime_error("the printer has no job");
  return jobs.back();
}

void Rig::reserveForAnotherHost() {
  printer.change([](State& state) { state.reservation.holder = 77; });
}

}  // namespace tavrin::test
