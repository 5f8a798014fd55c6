#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/error.h"

namespace nesk::update {

using Digest = std::array<std::uint8_t, 32>;

// A running SHA-256 computation (BCrypt), fed with bytes and finished once.
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  // False when BCrypt could not start the computation; then update and finish fail.
  bool ready() const { return hash_ != nullptr; }
  core::Status update(const void* data, std::size_t size);
  core::Result<Digest> finish();

 private:
  void* algorithm_ = nullptr;  // BCRYPT_ALG_HANDLE
  void* hash_ = nullptr;       // BCRYPT_HASH_HANDLE
  bool finished_ = false;
};

core::Result<Digest> sha256_of(std::string_view bytes);
// 64 lower-case hexadecimal characters.
std::string lower_hex(const Digest& digest);

}  // namespace nesk::update
