#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <vector>

#include "core/document/geometry.h"
#include "core/error.h"

namespace nesk::core {

// Puts the picture on the emptied clipboard as CF_DIBV5 (straight alpha) and as the registered
// "PNG" format: `png` when given (the bytes of the picture just saved), else encoded here. The
// owner window may be null.
Status copy_to_clipboard(HWND owner, const Bitmap& bitmap, std::span<const std::uint8_t> png = {});

// The CF_DIBV5 block: a BITMAPV5HEADER followed by top-down BGRA rows.
Result<std::vector<std::uint8_t>> dibv5_block(const Bitmap& bitmap);

}  // namespace nesk::core
