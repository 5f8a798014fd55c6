#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "core/error.h"
#include "ui/image/pixel_image.h"

namespace nesk::studio::design {

// The bytes of the pictures linked into the program (assets/images/); empty when the program
// lacks them. Valid for the whole process.
std::span<const std::uint8_t> brand_image_bytes();
std::span<const std::uint8_t> silk_material_bytes();

// The brand logo, decoded anew on every call: a new image with a new id, the same pixels.
std::shared_ptr<const ui::PixelImage> brand_image();

// The picture glass is laid over by default, decoded on the first call; every call returns the
// very same image. Safe on any thread.
std::shared_ptr<const ui::PixelImage> silk_material();

// PNG bytes as straight RGBA under a new image id, or an error naming `what` with the decoder's
// error as its causes. brand_image and silk_material end the program on such an error.
core::Result<std::shared_ptr<const ui::PixelImage>> decode_embedded_image(std::span<const std::uint8_t> bytes,
                                                                          std::string_view what);

}  // namespace nesk::studio::design
