#include "platform/registrar.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "platform/handle.h"

namespace tavrin {
namespace {

struct Key {
  enum class Removal { WhenEmpty, Never, Always };

  std::wstring name;
  Removal removal = Removal::WhenEmpty;
  std::vector<std::pair<std::wstring, std::wstring>> values;
  std::vector<Key> subkeys;
};

class ScriptReader {
 public:
  ScriptReader(std::string_view script, const Registrar::Replacements& replacements)
      : mRest(script), mReplacements(replacements) {}

  // The keys under the classes root.
  std::optional<std::vector<Key>> read() {
    Key root;
    if (!accept("HKCR") || !accept("{") || !readBody(root) || !peek().empty()) return std::nullopt;
    return std::move(root.subkeys);
  }

 private:
  static constexpr std::string_view kBlanks = " \t\r\n";

  // The next word, or the next quoted text with its quotes. Empty at the end.
  std::string_view peek() {
    mRest.remove_prefix(std::min(mRest.find_first_not_of(kBlanks), mRest.size()));
    if (mRest.starts_with('\'')) return mRest.substr(0, mRest.find('\'', 1) + 1);
    return mRest.substr(0, mRest.find_first_of(kBlanks));
  }

  bool accept(std::string_view word) {
    if (peek() != word) return false;
    mRest.remove_prefix(word.size());
    return true;
  }

  // Replacing comes after the text has been cut out, so a path may hold quotes and blanks.
  bool readText(std::wstring& text) {
    std::string_view token = peek();
    if (token.empty()) return false;
    mRest.remove_prefix(token.size());
    if (token.starts_with('\'')) token = token.substr(1, token.size() - 2);
    text.assign(token.begin(), token.end());
    for (const auto& [name, replacement] : mReplacements) {
      const std::wstring mark = L'%' + name + L'%';
      if (const size_t at = text.find(mark); at != std::wstring::npos) {
        text.replace(at, mark.size(), replacement);
        break;
      }
    }
    return true;
  }

  bool readValue(Key& key, std::wstring name) {
    return accept("s") && readText(key.values.emplace_back(std::move(name), L"").second);
  }

  bool readKey(Key& key) {
    if (accept("NoRemove")) key.removal = Key::Removal::Never;
    if (accept("ForceRemove")) key.removal = Key::Removal::Always;
    if (!readText(key.name) || key.name.empty()) return false;
    if (accept("=") && !readValue(key, L"")) return false;
    return !accept("{") || readBody(key);
  }

  bool readBody(Key& key) {
    while (!accept("}")) {
      std::wstring name;
      const bool read = accept("val") ? readText(name) && accept("=") && readValue(key, name)
                                      : readKey(key.subkeys.emplace_back());
      if (!read) return false;
    }
    return true;
  }

  std::string_view mRest;
  const Registrar::Replacements& mReplacements;
};

LSTATUS ignoreMissing(LSTATUS status) {
  return status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : status;
}

// RegDeleteTree wants the right to delete on the key that it is given, which we have no business
// asking for on a parent such as CLSID.
LSTATUS deleteTree(HKEY parent, const Key& key) {
  RegKey handle;
  LSTATUS status =
      RegOpenKeyExW(parent, key.name.c_str(), 0, DELETE | KEY_READ | KEY_SET_VALUE, handle.put());
  if (status == ERROR_SUCCESS) status = RegDeleteTreeW(handle.get(), nullptr);
  if (status == ERROR_SUCCESS) status = RegDeleteKeyW(parent, key.name.c_str());
  return ignoreMissing(status);
}

LSTATUS addKey(HKEY parent, const Key& key) {
  LSTATUS status = ERROR_SUCCESS;
  if (key.removal == Key::Removal::Always) {
    status = deleteTree(parent, key);
    if (status != ERROR_SUCCESS) return status;
  }
  RegKey handle;
  status = RegCreateKeyExW(parent, key.name.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                           handle.put(), nullptr);
  for (const auto& [name, text] : key.values) {
    if (status != ERROR_SUCCESS) break;
    status = RegSetKeyValueW(handle.get(), nullptr, name.c_str(), REG_SZ, text.c_str(),
                             static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  }
  for (const Key& subkey : key.subkeys) {
    if (status == ERROR_SUCCESS) status = addKey(handle.get(), subkey);
  }
  return status;
}

LSTATUS removeKey(HKEY parent, const Key& key) {
  if (key.removal == Key::Removal::Always) return deleteTree(parent, key);
  RegKey handle;
  LSTATUS status = RegOpenKeyExW(parent, key.name.c_str(), 0, KEY_READ, handle.put());
  if (status != ERROR_SUCCESS) return ignoreMissing(status);
  for (const Key& subkey : key.subkeys) {
    if (status == ERROR_SUCCESS) status = removeKey(handle.get(), subkey);
  }
  if (status != ERROR_SUCCESS || key.removal == Key::Removal::Never) return status;

  DWORD othersKeys = 0;
  RegQueryInfoKeyW(handle.get(), nullptr, nullptr, nullptr, &othersKeys, nullptr, nullptr, nullptr,
                   nullptr, nullptr, nullptr, nullptr);
  return othersKeys == 0 ? RegDeleteKeyW(parent, key.name.c_str()) : ERROR_SUCCESS;
}

HRESULT run(std::optional<std::vector<Key>> keys, RegistrationScope scope,
            LSTATUS (*step)(HKEY, const Key&)) {
  if (!keys) return DISP_E_EXCEPTION;
  HKEY root = HKEY_CLASSES_ROOT;
  if (scope == RegistrationScope::User) {
    root = HKEY_CURRENT_USER;
    keys = std::vector<Key>{{L"Software\\Classes", Key::Removal::Never, {}, std::move(*keys)}};
  }
  for (const Key& key : *keys) {
    if (const LSTATUS status = step(root, key); status != ERROR_SUCCESS) {
      return HRESULT_FROM_WIN32(status);
    }
  }
  return S_OK;
}

}  // namespace

HRESULT Registrar::add(std::string_view script) const {
  return run(ScriptReader(script, mReplacements).read(), mScope, addKey);
}

HRESULT Registrar::remove(std::string_view script) const {
  return run(ScriptReader(script, mReplacements).read(), mScope, removeKey);
}

}  // namespace tavrin
