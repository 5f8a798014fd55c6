#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace nesk::testing {

// Walks a PNG file chunk by chunk the way a strict reader does: signature, then for each chunk
// its length, type and a CRC computed here (not by zlib, which the encoder uses). Returns the
// chunk types in order, or the first fault as "fault: ..." so a test can show it.
std::vector<std::string> png_chunk_types(std::span<const std::uint8_t> file);

}  // namespace nesk::testing
