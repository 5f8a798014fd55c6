#pragma once

#include "core/document/geometry.h"
#include "core/error.h"
#include "core/export/byte_sink.h"

namespace nesk::core {

// An 8-bit RGBA PNG of the bitmap, pixels unchanged: fast deflate, adaptive row filters.
Status encode_png(const Bitmap& bitmap, ByteSink& sink);

}  // namespace nesk::core
