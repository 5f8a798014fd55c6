/*
 * Chooses the encoder by format: JPEG gets the quality, and every other format is encoded as PNG.
 */
#include "core/export/image_encoding.h"

#include "core/export/jpeg_encoder.h"
#include "core/export/png_encoder.h"

namespace nesk::core {

Status encode_image(const Bitmap& bitmap, ImageFormat format, std::uint8_t quality, ByteSink& sink) {
  return format == ImageFormat::Jpeg ? encode_jpeg(bitmap, quality, sink) : encode_png(bitmap, sink);
}

}  // namespace nesk::core
