#pragma once

#include <cstdint>

#include "core/document/geometry.h"
#include "core/error.h"
#include "core/export/byte_sink.h"
#include "core/settings.h"

namespace nesk::core {

// Writes the complete image file in the format to the sink; quality applies to JPEG.
Status encode_image(const Bitmap& bitmap, ImageFormat format, std::uint8_t quality, ByteSink& sink);

}  // namespace nesk::core
