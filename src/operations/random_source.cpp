#include "operations/random_source.h"

#include <cryptopp/osrng.h>

#include <memory>

namespace tavrin {

RandomSource systemRandom() {
  using Pool = CryptoPP::AutoSeededRandomPool;
  return [pool = std::shared_ptr<Pool>()](std::span<std::uint8_t> bytes) mutable {
    if (!pool) pool = std::make_shared<Pool>();
    pool->GenerateBlock(bytes.data(), bytes.size());
  };
}

}  // namespace tavrin
