// Buffers for keys and pass phrases, which overwrite their memory before they give it up.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace tavrin {

// The stores are volatile, as the compiler drops plain ones to memory that is about to be freed.
inline void wipe(void* memory, std::size_t size) noexcept {
  auto* bytes = static_cast<volatile std::uint8_t*>(memory);
  for (std::size_t i = 0; i < size; ++i) {
    bytes[i] = 0;
  }
}

template <class T>
struct WipingAllocator {
  using value_type = T;

  WipingAllocator() = default;
  template <class Other>
  WipingAllocator(const WipingAllocator<Other>& /*other*/) noexcept {}

  T* allocate(std::size_t count) { return std::allocator<T>().allocate(count); }

  void deallocate(T* memory, std::size_t count) noexcept {
    wipe(memory, count * sizeof(T));
    std::allocator<T>().deallocate(memory, count);
  }

  bool operator==(const WipingAllocator&) const = default;
};

using SecretBytes = std::vector<std::uint8_t, WipingAllocator<std::uint8_t>>;

// Read it as a std::string_view; it ends in no NUL. It is not a std::basic_string, which keeps a
// short text inside itself, out of the allocator's reach.
class SecretString {
 public:
  SecretString() = default;
  explicit SecretString(std::string_view text) : mText(text.begin(), text.end()) {}

  SecretString& operator=(std::string_view text) { return *this = SecretString(text); }

  SecretString& operator+=(std::string_view text) {
    mText.insert(mText.end(), text.begin(), text.end());
    return *this;
  }

  SecretString& operator+=(char character) {
    mText.push_back(character);
    return *this;
  }

  void clear() { *this = SecretString(); }

  bool empty() const { return mText.empty(); }
  std::size_t size() const { return mText.size(); }
  std::string_view view() const { return {mText.data(), mText.size()}; }
  operator std::string_view() const { return view(); }

  bool operator==(std::string_view other) const { return view() == other; }
  bool operator==(const SecretString&) const = default;

 private:
  std::vector<char, WipingAllocator<char>> mText;
};

// One of the printer's keys, or a session key. All zeros stands for no key.
class Key : public std::array<std::uint8_t, 16> {
 public:
  Key() : array{} {}

  // Takes the first 16 bytes; fewer are followed by zeros.
  explicit Key(std::span<const std::uint8_t> bytes) : array{} {
    std::copy_n(bytes.begin(), std::min(bytes.size(), size()), begin());
  }

  Key(const Key&) = default;
  Key& operator=(const Key&) = default;
  ~Key() { wipe(data(), size()); }

  bool isZero() const { return std::count(begin(), end(), 0) == std::ssize(*this); }
};

// Two upper-case digits a byte, the form in which keys travel in documents.
inline SecretString toSecretHex(std::span<const std::uint8_t> bytes) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  SecretString text;
  for (const std::uint8_t byte : bytes) {
    text += kDigits[byte / 16];
    text += kDigits[byte % 16];
  }
  return text;
}

}  // namespace tavrin
