#pragma once

#include <cstdint>
#include <vector>

#include "core/document/geometry.h"
#include "core/error.h"
#include "core/export/byte_sink.h"

namespace nesk::core {

// The bitmap laid onto white as 8-bit RGB: opaque pixels keep their colour exactly.
std::vector<std::uint8_t> flatten_on_white(const Bitmap& bitmap);

// A baseline JPEG without chroma subsampling, quality 1..100 (0 counts as 1, more than 100 as 100).
Status encode_jpeg(const Bitmap& bitmap, std::uint8_t quality, ByteSink& sink);
// The same on at most `threads` threads, 0 meaning one per core. Large images are coded in bands
// between restart markers; the bytes never depend on the thread count.
Status encode_jpeg(const Bitmap& bitmap, std::uint8_t quality, ByteSink& sink, unsigned threads);

}  // namespace nesk::core
