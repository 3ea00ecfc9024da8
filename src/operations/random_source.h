// Where the secure channel gets its exponents, groups and initialisation vectors from.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace tavrin {

// Fills the bytes, or throws.
using RandomSource = std::function<void(std::span<std::uint8_t>)>;

// A pool that the operating system seeds when it is first drawn from. One thread at a time.
RandomSource systemRandom();

}  // namespace tavrin
