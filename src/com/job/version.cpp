// The library's own version, as its file states it.
#include <fmt/core.h>

#include <span>
#include <stdexcept>

#include "com/job/job.h"
#include "core/text.h"
#include "platform/module.h"

namespace tavrin {
namespace {

class VersionInfo {
 public:
  // A failure leaves its reason in the thread's last error, which the frame then reports.
  VersionInfo() {
    const std::wstring path = modulePath(thisModule());
    mBlock.resize(GetFileVersionInfoSizeW(path.c_str(), nullptr));
    if (mBlock.empty() ||
        !GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(mBlock.size()), mBlock.data())) {
      throw std::runtime_error("no version information");
    }
  }

  template <class Record>
  std::span<const Record> records(const wchar_t* path) const {
    const auto [data, bytes] = query(path);
    return {static_cast<const Record*>(data), bytes / sizeof(Record)};
  }

  std::wstring_view text(const std::wstring& path) const {
    const auto [data, characters] = query(path.c_str());
    return characters == 0 ? L"" : static_cast<const wchar_t*>(data);
  }

 private:
  std::pair<const void*, UINT> query(const wchar_t* path) const {
    void* data = nullptr;
    UINT size = 0;
    if (!VerQueryValueW(mBlock.data(), path, &data, &size)) return {};
    return {data, size};
  }

  std::vector<std::byte> mBlock;
};

VersionInfo readProductInfo() try { return {}; } catch (const std::bad_alloc&) {
  Call::fail(ErrorId::OutOfMemory);
}

struct Translation {
  WORD language;
  WORD codePage;
};

// The third and fourth digit of the file's build number: 2345 gives 45.
int shortBuildNumber(WORD build) {
  const std::string digits = std::to_string(build);
  return digits.size() > 2 ? toInt(digits.substr(2, 2)) : 0;
}

}  // namespace

HRESULT CJob::GetSDKVersion(unsigned char* major, unsigned char* minor, unsigned char* build,
                            unsigned char* revision) {
  return withLocks("GetSDKVersion", [&](Call&) {
    requireNonNull(major, minor, build, revision);
    setToZero(major, minor, build, revision);
    const VersionInfo info;
    for (const VS_FIXEDFILEINFO& fixed : info.records<VS_FIXEDFILEINFO>(L"\\")) {
      handOut(major, HIWORD(fixed.dwFileVersionMS));
      handOut(minor, LOWORD(fixed.dwFileVersionMS));
      handOut(build, shortBuildNumber(HIWORD(fixed.dwFileVersionLS)));
      handOut(revision, LOWORD(fixed.dwFileVersionLS));
    }
  });
}

HRESULT CJob::GetSDKProductVersion(BSTR* productVersion) {
  return withLocks("GetSDKProductVersion", [&](Call&) {
    requireNamed(productVersion, "productVersion");
    const VersionInfo info = readProductInfo();
    std::wstring_view version = L"Unknown";
    for (const auto& [language, codePage] :
         info.records<Translation>(L"\\VarFileInfo\\Translation")) {
      const std::wstring_view text = info.text(VarUtils::StringtoWString(
          fmt::format("\\StringFileInfo\\{:04x}{:04x}\\ProductVersion", language, codePage)));
      if (!text.empty()) version = text;
    }
    *productVersion = VarUtils::WStringtoBstr(version).Detach();
  });
}

}  // namespace tavrin
