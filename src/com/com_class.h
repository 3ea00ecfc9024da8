// The base of the seven COM classes, and the outer half of the frame around each of their members:
// the name that errors are reported under, and the library's only catch ladder.
#pragma once

#include <windows.h>

#include <TavrinPrinter.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "core/error_reporting.h"
#include "core/scope_string.h"
#include "core/secret.h"
#include "platform/com_object.h"
#include "platform/module.h"

namespace tavrin {

// Reports the exception that is being handled.
HRESULT reportCurrentException(const ErrorReporting& reporter) noexcept;

// Fails the running member with this very HRESULT, unless it is S_OK.
void throwIfFailed(HRESULT result);

// Fails it with 65008. Without a text the caller reads "SDK: Invalid argument.".
[[noreturn]] void throwInvalidArgument(std::string text = {});

inline void requireArgument(bool valid, const char* text = "") {
  if (!valid) throwInvalidArgument(text);
}

template <class... Pointee>
void requireNonNull(Pointee*... pointers) {
  requireArgument((... && pointers), "Arguments cannot be NULL.");
}

// Fails with "Argument 'name' is NULL.".
void requireNamed(const void* pointer, const char* name);
// Fails with "Argument 'name' is Empty or NULL.".
void requireText(const wchar_t* text, const char* name);
// Fails with "Argument 'name' is invalid." unless the argument is valid.
void requireValid(bool valid, const char* name);

// An enumeration that a command carries in one byte. Beyond 0 to 255 it would reach the printer as
// its low byte, asking for what the caller didn't, so it fails as invalid. The printer judges the
// values in that range.
std::uint8_t byteArgument(std::int32_t value, const char* name);

// A caller's text as the printer takes it, a byte for each character. One beyond U+00FF would lose
// its high byte and reach the printer as another character, so it fails with 65008 and
// "<subject> has an invalid character.", as in "Argument 'ssid' has an invalid character.".
std::string narrowArgument(const wchar_t* text, std::string_view subject);
SecretString narrowSecretArgument(const wchar_t* text, std::string_view subject);

template <class Interface>
class ComClass : public DualObject<Interface>, protected ErrorReporting {
 protected:
  explicit ComClass(REFCLSID clsid)
      : DualObject<Interface>({LIBID_TAVRINPRINTERLib, 1, 0}),
        ErrorReporting(clsid, __uuidof(Interface)) {}

  // Runs a member's body and gives S_OK, or reports what the body threw.
  template <class Body>
  HRESULT guarded(const char* method, Body&& body) noexcept {
    if (isProcessExiting()) return RPC_E_DISCONNECTED;
    // Waits pump messages, so the caller can release this object before the body is done.
    const ComPtr<IUnknown> keepAlive(&this->controllingUnknown());
    const ScopeString scope(method);
    try {
      body();
      return S_OK;
    } catch (...) {
      return reportCurrentException(*this);
    }
  }
};

}  // namespace tavrin
