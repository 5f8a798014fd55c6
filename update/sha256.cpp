/*
 * Wraps a BCrypt SHA-256 hash object: the constructor opens the provider and the hash, update
 * feeds bytes, finish yields the digest once, and the destructor releases whatever was opened.
 */
#include "update/sha256.h"

#include <windows.h>

#include <bcrypt.h>

#include <algorithm>

#include "update/bcrypt_error.h"

namespace nesk::update {

Sha256::Sha256() {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  // On any failure the handles stay null, so ready() is false and every later update or finish
  // fails.
  if (BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0) < 0) return;
  algorithm_ = algorithm;
  BCRYPT_HASH_HANDLE hash = nullptr;
  if (BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0) >= 0) hash_ = hash;
}

Sha256::~Sha256() {
  if (hash_) BCryptDestroyHash(hash_);
  if (algorithm_) BCryptCloseAlgorithmProvider(algorithm_, 0);
}

core::Status Sha256::update(const void* data, std::size_t size) {
  if (!hash_ || finished_) return core::Error{"SHA-256 is not available", {}};
  auto* bytes = static_cast<UCHAR*>(const_cast<void*>(data));
  while (size > 0) {
    // BCryptHashData takes a ULONG length, so large inputs go in pieces of at most 2^30 bytes.
    const ULONG chunk = static_cast<ULONG>(std::min<std::size_t>(size, 1u << 30));
    if (const NTSTATUS status = BCryptHashData(hash_, bytes, chunk, 0); status < 0)
      return bcrypt_error("BCryptHashData", status);
    bytes += chunk;
    size -= chunk;
  }
  return {};
}

core::Result<Digest> Sha256::finish() {
  if (!hash_ || finished_) return core::Error{"SHA-256 is not available", {}};
  // Set before BCryptFinishHash, so even a failed finish cannot be retried or followed by update.
  finished_ = true;
  Digest digest{};
  if (const NTSTATUS status = BCryptFinishHash(hash_, digest.data(), digest.size(), 0); status < 0)
    return bcrypt_error("BCryptFinishHash", status);
  return digest;
}

core::Result<Digest> sha256_of(std::string_view bytes) {
  Sha256 state;
  if (core::Status fed = state.update(bytes.data(), bytes.size()); !fed) return fed.error();
  return state.finish();
}

std::string lower_hex(const Digest& digest) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  for (std::uint8_t byte : digest) {
    // High nibble first, so byte 0xA5 becomes "a5".
    text += digits[byte >> 4];
    text += digits[byte & 15];
  }
  return text;
}

}  // namespace nesk::update
