#include "bench/client.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

#include "platform/automation.h"

namespace tavrin::bench {
namespace {

void check(HRESULT result) {
  if (result == S_OK) return;
  Microsoft::WRL::ComPtr<IErrorInfo> info;
  _bstr_t text(L"");
  if (GetErrorInfo(0, &info) == S_OK) info->GetDescription(text.GetAddress());
  throw std::runtime_error(
      fmt::format("0x{:08X} {}", static_cast<ULONG>(result), static_cast<const char*>(text)));
}

}  // namespace

void choosePauses(Pauses pauses) {
  const std::filesystem::path folder =
      R"(C:\ProgramData\Pelko Technologies\QLT Series Card Printer SDK)";
  std::filesystem::create_directories(folder);
  std::ofstream file(folder / "Configuration.txt", std::ios::binary);
  file << (pauses == Pauses::None ? "CommDelay: 0\r\n" : "");
  if (!file.flush()) throw std::runtime_error("Cannot write Configuration.txt");
}

Image::Image(int width, int height) {
  const DWORD start = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  const DWORD rowSize = (width * 3 + 3) / 4 * 4;
  const BITMAPFILEHEADER file{'B' | 'M' << 8, start + rowSize * height, 0, 0, start};
  const BITMAPINFOHEADER info{sizeof info, width, height, 1, 24};

  mArray.parray = makeSafeArray(VT_UI1, file.bfSize).release();
  if (mArray.parray == nullptr) throw std::bad_alloc();
  mArray.vt = VT_ARRAY | VT_UI1;

  const std::span bytes(static_cast<BYTE*>(mArray.parray->pvData), file.bfSize);
  std::ranges::generate(bytes, [noise = std::minstd_rand()]() mutable { return noise() >> 8; });
  std::memcpy(bytes.data(), &file, sizeof file);
  std::memcpy(bytes.data() + sizeof file, &info, sizeof info);
}

Client::Client(const std::string& address) : mAddress(address.c_str()) {
  check(CoCreateInstance(CLSID_Job, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&mJob)));
  check(mJob->get_JobControl(&mControl));
  open();
}

void Client::open() {
  short alarm = 0;
  check(mJob->Open(mAddress, &alarm));
}

void Client::close() { check(mJob->Close()); }

void Client::print(const Image& image, int layers) {
  for (int layer = 0; layer < layers; ++layer) {
    check(mJob->BuildGraphicsLayers(Front, Color, 0, 0, 0, -1, BMP, image.array()));
  }
  LONG actionId = 0;
  short alarm = 0;
  check(mJob->PrintGraphicsLayers(1, &actionId, &alarm));
}

void Client::printEncrypted(const Image& image) {
  check(mControl->put_PassPhrase(_bstr_t(kPassPhrase)));
  check(mControl->ConfigureDataEncryption(AES, VARIANT_TRUE, VARIANT_TRUE));
  print(image);
}

}  // namespace tavrin::bench
