#pragma once

#include <d2d1.h>

#include "core/document/geometry.h"
#include "core/com_ptr.h"

namespace nesk::ui::win32 {

// A straight-alpha RGBA bitmap as a Direct2D bitmap of this target, premultiplied BGRA as
// Direct2D blends. Null when the target cannot take it (lost, or the image too large).
core::ComPtr<ID2D1Bitmap> upload_bitmap(ID2D1RenderTarget* target, const core::Bitmap& pixels);

}  // namespace nesk::ui::win32
