#pragma once

#include <cstdint>
#include <span>

namespace nesk::update {

// Whether the 64 bytes X || Y (big-endian) are a point on P-256. The system's verifier accepts
// points off the curve, so the key is checked here.
bool is_p256_point(std::span<const std::uint8_t, 64> xy);

// Whether a 32-byte big-endian number lies in 1 to n-1 (n the order of P-256), as r and s must.
bool is_p256_scalar(std::span<const std::uint8_t, 32> value);

}  // namespace nesk::update
