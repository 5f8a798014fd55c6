#pragma once

#include <filesystem>

#include "core/document/geometry.h"
#include "core/error.h"
#include "ui/image/image_file_cache.h"

namespace nesk::studio::panel {

// A PNG or JPEG file as straight RGBA of exactly `box` pixels, covering it: the picture is
// scaled to fill the box with its shape kept and its overflow cut evenly from both sides, in
// one pass through the decoder, so that a full-screen shot never exists full size. Any thread.
core::Result<core::Bitmap> decode_thumbnail(const std::filesystem::path& path, ui::ImagePixelSize box);

}  // namespace nesk::studio::panel
