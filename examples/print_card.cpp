// Prints a two-sided badge with a magnetic stripe, and follows its job to the end.
//
//   print_card [PRINTER]     without a name, the first printer that is found
#include <windows.h>

#include <TavrinPrinter.h>
#include <comdef.h>
#include <wrl/client.h>

#include <cstdio>
#include <cstring>
#include <string>

using Microsoft::WRL::ComPtr;

namespace {

// In bytes, a row is kWidth * bitsPerPixel / 8. With 1024 pixels that is 128 bytes at one bit and
// 3072 at 24, both multiples of four, so rows need none of the padding that BMP otherwise demands.
// Another width may need it.
constexpr int kWidth = 1024;
constexpr int kHeight = 648;

// Every failure comes with a text.
void check(HRESULT result) {
  if (SUCCEEDED(result)) return;
  // Stays null when no error object is set. Otherwise _com_error takes over the reference and
  // releases it.
  IErrorInfo* info = nullptr;
  GetErrorInfo(0, &info);
  throw _com_error(result, info);
}

// A card-sized BMP file in a byte array. `byteAt` gives the bytes of each row, from the top.
_variant_t bitmap(WORD bitsPerPixel, BYTE (*byteAt)(int row, int column)) {
  const RGBQUAD blackAndWhite[] = {{0, 0, 0}, {255, 255, 255}};
  // Only the one-bit image has a colour table, so its pixels start at 14 + 40 + 8 = 62. At 24 bits
  // they start at 54, and the copy of the table below moves zero bytes.
  const DWORD palette = bitsPerPixel == 1 ? sizeof blackAndWhite : 0;
  const DWORD start = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + palette;
  const int rowSize = kWidth * bitsPerPixel / 8;
  const BITMAPFILEHEADER file{'B' | 'M' << 8, start + rowSize * kHeight, 0, 0, start};
  const BITMAPINFOHEADER info{sizeof info, kWidth, kHeight, 1, bitsPerPixel};

  _variant_t array;
  // From here on the variant owns the array, and frees it on every way out.
  array.vt = VT_ARRAY | VT_UI1;
  array.parray = SafeArrayCreateVector(VT_UI1, 0, file.bfSize);
  if (array.parray == nullptr) throw _com_error(E_OUTOFMEMORY);
  auto* bytes = static_cast<BYTE*>(array.parray->pvData);
  std::memcpy(bytes, &file, sizeof file);
  std::memcpy(bytes + sizeof file, &info, sizeof info);
  std::memcpy(bytes + start - palette, blackAndWhite, palette);
  bytes += start;
  // A positive height in the header means that the bottom row is stored first, while byteAt counts
  // rows from the top.
  for (int row = kHeight - 1; row >= 0; --row) {
    for (int column = 0; column < rowSize; ++column) *bytes++ = byteAt(row, column);
  }
  return array;
}

// A blue band over white, and a grey field for the photograph.
BYTE frontByte(int y, int column) {
  // A pixel is three bytes in the order blue, green, red. Green rises from 40 at the left edge to
  // 40 + 1023 / 8 = 167 at the right.
  const int x = column / 3;
  const BYTE blue[] = {160, static_cast<BYTE>(40 + x / 8), 20};
  if (y < 160) return blue[column % 3];
  return x > 60 && x < 340 && y > 220 && y < 590 ? 200 : 255;
}

// Black bars.
BYTE backByte(int y, int column) {
  const bool inBars = y > 420 && y < 580 && column > 16 && column < 112;
  // A byte covers eight pixels, and a zero bit is black in the palette. The square modulo 7 is
  // below 3 unless column % 7 is 2 or 5, so bars of 16 and 24 pixels alternate, with gaps of 8.
  return inBars && column * column % 7 < 3 ? 0x00 : 0xFF;
}

std::wstring firstPrinter(IJob& job) {
  std::puts("Looking for printers...");
  _variant_t list;
  check(job.GetPrinters(All, &list));
  if (list.vt == VT_EMPTY) return {};

  const auto* names = static_cast<const BSTR*>(list.parray->pvData);
  for (ULONG i = 0; i < list.parray->rgsabound->cElements; ++i) std::printf("  %ls\n", names[i]);
  // The conversion to wstring copies the name before `list` frees the array.
  return names[0];
}

// Whether the card came out.
bool follow(IJob& job, LONG actionId) {
  // The wait is in the loop's last clause, so the first query goes out at once.
  for (;; Sleep(500)) {
    _bstr_t uuid, state, position, stripe, contact, contactless;
    LONG error = 0, done = 0, requested = 0;
    short alarm = 0;
    check(job.GetJobStatus(actionId, uuid.GetAddress(), state.GetAddress(), position.GetAddress(),
                           &error, &done, &requested, stripe.GetAddress(), contact.GetAddress(),
                           contactless.GetAddress(), &alarm));
    const std::wstring status = state.GetBSTR();
    std::printf("Job %ld: %ls, %ld of %ld cards, alarm %d\n", actionId, status.c_str(), done,
                requested, alarm);
    // Any state with one of these beginnings ends the wait, but only the exact text done_ok counts
    // as a printed card.
    if (status.starts_with(L"done") || status.starts_with(L"cancelled"))
      return status == L"done_ok";
  }
}

bool printBadge(std::wstring name) {
  ComPtr<IJob> job;
  check(CoCreateInstance(__uuidof(Job), nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&job)));

  if (name.empty()) name = firstPrinter(*job.Get());
  if (name.empty()) {
    std::puts("No printer found.");
    return false;
  }
  short alarm = 0;
  check(job->Open(_bstr_t(name.c_str()), &alarm));
  std::printf("Opened %ls\n", name.c_str());

  // Both sides are handed over before the print call. The depth of each bitmap suits its layer: 24
  // bits for colour, one for black.
  check(job->BuildGraphicsLayers(Front, Color, 0, 0, 0, -1, BMP, bitmap(24, frontByte)));
  check(job->BuildGraphicsLayers(Back, MonoK, 0, 0, 0, -1, BMP, bitmap(1, backByte)));
  LONG actionId = 0;
  check(job->PrintGraphicsLayersWithMagData(1, _bstr_t(L"LOVELACE/ADA^R&D"),
                                            _bstr_t(L"18151210=42"), _bstr_t(L"0001"), &actionId,
                                            &alarm));
  const bool printed = follow(*job.Get(), actionId);
  check(job->Close());
  return printed;
}

}  // namespace

int wmain(int count, wchar_t** arguments) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  bool printed = false;
  try {
    // The job pointer lives inside printBadge(), and a caught error ends with its handler, so both
    // let go of their COM objects before CoUninitialize().
    printed = printBadge(count > 1 ? arguments[1] : L"");
  } catch (const _com_error& error) {
    _bstr_t text = error.Description();
    std::printf("Error 0x%08lX. %ls\n", error.Error(), !text ? L"" : text.GetBSTR());
  }
  CoUninitialize();
  return printed ? 0 : 1;
}
