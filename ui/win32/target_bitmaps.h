#pragma once

#include <d2d1.h>

#include "core/com_ptr.h"
#include "ui/win32/clip_surfaces.h"
#include "ui/win32/frame_cache.h"
#include "ui/win32/image_store.h"

namespace nesk::ui::win32 {

// The bitmaps uploaded to one render target, and the offscreen targets made from it. Bitmaps belong to the target that made them, so
// whoever owns a target keeps one of these beside it and drops both together.
struct TargetBitmaps {
  // Tinted shadows by shape and colour, kept while frames keep drawing them.
  FrameCache<core::ComPtr<ID2D1Bitmap>> shadows;
  ImageStore images;
  // Glass by the id of its pixels, kept while frames keep drawing it: a moved glass or a new
  // backdrop makes new pixels, and the old ones are not drawn again.
  FrameCache<core::ComPtr<ID2D1Bitmap>> glass;
  // Where rounded clips draw their contents when layers do not mask.
  ClipSurfaces clip_surfaces;
};

}  // namespace nesk::ui::win32
