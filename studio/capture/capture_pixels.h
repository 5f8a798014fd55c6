#pragma once

#include <cstddef>
#include <cstdint>

namespace nesk::studio {

// Copies width x height BGRA pixels, rows `source_pitch` bytes apart, into tightly packed RGBA:
// blue and red exchanged, green and alpha unchanged, whatever lies beyond `width` pixels of a
// source row ignored. One pass, each source row read once.
void bgra_rows_to_rgba(const std::uint8_t* source, std::size_t source_pitch, std::uint32_t width,
                       std::uint32_t height, std::uint8_t* target);

}  // namespace nesk::studio
