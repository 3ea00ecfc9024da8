// Runs registry scripts. A script is a root key and a tree of keys, each with an optional default
// value; `val` gives a named value. Only the classes root and text values are known.
//
//   HKCR {
//     NoRemove CLSID {                     never removed
//       ForceRemove {guid} = s 'Name' {    replaced whole, and removed with all that is in it
//         InprocServer32 = s '%MODULE%' {  removed when it has no subkeys left
//           val ThreadingModel = s 'Apartment'
//   } } } }
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <string_view>

namespace tavrin {

enum class RegistrationScope { Machine, User };

class Registrar {
 public:
  // Each %NAME% in a script stands for the text of that name.
  using Replacements = std::map<std::wstring, std::wstring>;

  Registrar(RegistrationScope scope, Replacements replacements)
      : mScope(scope), mReplacements(std::move(replacements)) {}

  // A script that doesn't parse gives DISP_E_EXCEPTION and changes nothing.
  HRESULT add(std::string_view script) const;
  HRESULT remove(std::string_view script) const;

 private:
  RegistrationScope mScope;
  Replacements mReplacements;
};

}  // namespace tavrin
