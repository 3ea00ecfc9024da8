// A program that prints cards through the registered DLL. Any failure throws.
#pragma once

#include <windows.h>

#include <TavrinPrinter.h>
#include <comdef.h>
#include <wrl/client.h>

#include <cstddef>
#include <span>
#include <string>

namespace tavrin::bench {

inline constexpr char kPassPhrase[] = "the-benchmark's-pass-phrase";

// Writes Configuration.txt, for the Jobs that any process makes from now on.
enum class Pauses { Default, None };
void choosePauses(Pauses pauses);

// A 24-bit BMP file of noise in a byte array.
class Image {
 public:
  explicit Image(int width = 1024, int height = 648);

  const VARIANT& array() const { return mArray; }
  std::size_t size() const { return mArray.parray->rgsabound->cElements; }
  std::span<const BYTE> bytes() const {
    return {static_cast<BYTE*>(mArray.parray->pvData), size()};
  }

 private:
  _variant_t mArray;
};

// Starts with the printer open.
class Client {
 public:
  explicit Client(const std::string& address);

  void open();
  void close();

  // From the first layer to the printer's acceptance of the job.
  void print(const Image& image, int layers = 1);
  // With the settings that this needs, which hold for one job only.
  void printEncrypted(const Image& image);

 private:
  _bstr_t mAddress;
  Microsoft::WRL::ComPtr<IJob> mJob;
  Microsoft::WRL::ComPtr<IJobControl> mControl;
};

}  // namespace tavrin::bench
