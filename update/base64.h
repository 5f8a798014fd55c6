#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/error.h"

namespace nesk::update {

// Standard Base64 with "=" padding, read strictly: no whitespace, no other alphabet, pads
// exactly where the canonical form has them and zero bits in the unused tail of the last digit.
core::Result<std::vector<std::uint8_t>> decode_base64(std::string_view text);

}  // namespace nesk::update
