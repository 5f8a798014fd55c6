#pragma once

#include "core/document/geometry.h"
#include "core/error.h"
#include "core/export/byte_sink.h"

namespace nesk::core {

// An 8-bit RGBA PNG of the bitmap, pixels unchanged: fast deflate, adaptive row filters.
Status encode_png(const Bitmap& bitmap, ByteSink& sink);

namespace png {

// encode_png on at most `threads` threads, 0 meaning as many as suit the machine; for timing runs
// that compare thread counts.
Status encode_with_threads(const Bitmap& bitmap, ByteSink& sink, unsigned threads);

}  // namespace png
}  // namespace nesk::core
