// Taking the next job's settings from a per-printer file.
#include <fmt/core.h>

#include "com/job/job.h"
#include "core/file_utils.h"
#include "core/text.h"
#include "state/job_config.h"
#include "state/serial_number.h"

namespace tavrin {
namespace {

// Empty, and so no file's, if the folder can't be found.
std::wstring defaultPath(std::string_view serialNumber) {
  const std::string folder = FileUtils::getSDKDataFolder(DataFolder::AboveCommonData);
  if (folder.empty()) return {};
  const _bstr_t path = VarUtils::StringtoBstr(
      fmt::format(R"({}\Tavrin\Config\PS_SNO_{}.xml)", folder, serialNumberToValue(serialNumber)));
  return static_cast<const wchar_t*>(path);
}

}  // namespace

HRESULT CJob::LoadJobConfigFile(BSTR configFilePath) {
  return onPrinter("LoadJobConfigFile", [&](Call& call) {
    const MutexLock fileAccess(kFileAccessMutex);
    call.refreshCapabilities();

    std::wstring path = configFilePath != nullptr ? configFilePath : L"";
    if (path.empty()) path = defaultPath(call.configVars.serNum);
    const auto content = FileUtils::readFile(path, "CJob", "Error reading from file: {}");
    parseJobConfigXml(asText(content), call.capVars, call.jobVars, call.configVars, call.error);
  });
}

}  // namespace tavrin
