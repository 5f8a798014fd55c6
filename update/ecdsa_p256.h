#pragma once

#include <cstdint>
#include <span>

#include "core/error.h"
#include "update/sha256.h"

namespace nesk::update {

// ECDSA P-256 verification by BCrypt: the public point X || Y, the 32-byte digest (which is what
// BCrypt takes, not the message) and r || s. True when the signature matches.
core::Result<bool> verify_p256_signature(std::span<const std::uint8_t, 64> public_point, const Digest& digest,
                                         std::span<const std::uint8_t, 64> signature);

}  // namespace nesk::update
