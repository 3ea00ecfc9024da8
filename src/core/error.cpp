#include "core/error.h"

#include <utility>

namespace tavrin {

Error::Error(std::string_view component, std::int32_t id, Severity severity,
             std::string description, std::source_location where) {
  set(component, id, severity, std::move(description), where);
}

void Error::set(std::string_view component, std::int32_t id, Severity severity,
                std::string description, std::source_location where) {
  mPlace = {where.file_name(), static_cast<std::int32_t>(where.line())};
  if (mOrigin.file.empty()) mOrigin = mPlace;
  mComponent = component;
  mId = id;
  mSeverity = severity;
  mDescription = std::move(description);
}

std::string_view Error::getSeverityName() const {
  switch (mSeverity) {
    case Severity::Retry: return "Retry";
    case Severity::User: return "User";
    case Severity::Fatal: return "Fatal";
  }
  return "Unknown";
}

bool Error::operator==(const Error& other) const {
  return mId == other.mId && mSeverity == other.mSeverity && mComponent == other.mComponent;
}

}  // namespace tavrin
