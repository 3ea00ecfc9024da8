#include "com/com_class.h"

#include <fmt/core.h>

#include "core/var_utils.h"
#include "platform/system_error.h"

namespace tavrin {

namespace {

void requireFitsInBytes(const wchar_t* text, std::string_view subject) {
  if (!VarUtils::fitsInBytes(text)) {
    throwInvalidArgument(fmt::format("{} has an invalid character.", subject));
  }
}

}  // namespace

HRESULT reportCurrentException(const ErrorReporting& reporter) noexcept try {
  try {
    throw;
  } catch (const _com_error& error) {
    return reporter.reportError(error);
  } catch (HRESULT code) {
    return reporter.reportError(code);
  } catch (const Error& error) {
    return reporter.reportError(error);
  } catch (...) {
    return reporter.reportError(
        Error(ScopeString::current(), ErrorId::Unexpected, Severity::Retry, getLastErrorDesc()));
  }
} catch (const std::bad_alloc&) {
  return reporter.reportError(Error({}, ErrorId::Unexpected, Severity::Retry));
}

void throwIfFailed(HRESULT result) {
  if (result != S_OK) throw HRESULT{result};
}

void throwInvalidArgument(std::string text) {
  throw Error(ScopeString::current(), ErrorId::InvalidArgument, Severity::Retry, std::move(text));
}

void requireNamed(const void* pointer, const char* name) {
  if (pointer == nullptr) throwInvalidArgument(fmt::format("Argument '{}' is NULL.", name));
}

void requireText(const wchar_t* text, const char* name) {
  if (!hasText(text)) throwInvalidArgument(fmt::format("Argument '{}' is Empty or NULL.", name));
}

void requireValid(bool valid, const char* name) {
  if (!valid) throwInvalidArgument(fmt::format("Argument '{}' is invalid.", name));
}

std::uint8_t byteArgument(std::int32_t value, const char* name) {
  requireValid(value >= 0 && value <= UINT8_MAX, name);
  return static_cast<std::uint8_t>(value);
}

std::string narrowArgument(const wchar_t* text, std::string_view subject) {
  requireFitsInBytes(text, subject);
  return VarUtils::WStringtoString(text);
}

SecretString narrowSecretArgument(const wchar_t* text, std::string_view subject) {
  requireFitsInBytes(text, subject);
  return VarUtils::WStringtoSecret(text);
}

}  // namespace tavrin
