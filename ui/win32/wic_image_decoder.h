#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "core/document/geometry.h"
#include "core/error.h"
#include "ui/image/image_file_cache.h"

namespace nesk::ui::win32 {

// A PNG or JPEG file as 8-bit straight-alpha RGBA, scaled to `size` unless that is 0 x 0. Any
// other format is refused, even one the system could decode. Safe on any thread: it enters
// COM for the call when the thread has not.
core::Result<core::Bitmap> decode_image_file(const std::filesystem::path& path, ImagePixelSize size = {});

// The same for a picture already in memory, such as one linked into the program.
core::Result<core::Bitmap> decode_image_bytes(std::span<const std::uint8_t> bytes, ImagePixelSize size = {});

}  // namespace nesk::ui::win32
