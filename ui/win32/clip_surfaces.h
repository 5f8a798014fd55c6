#pragma once

#include <d2d1.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/com_ptr.h"

namespace nesk::ui::win32 {

// Offscreen targets for contents cut to a rounded shape where layers do not mask: one for each
// depth of nesting, made compatible with the target that owns them (so they draw its bitmaps)
// and kept from frame to frame. A surface grows in steps, so that a box widening every frame
// makes a new one only now and then.
class ClipSurfaces {
 public:
  // A surface of at least `width` x `height` device pixels, premultiplied whatever the owner's
  // alpha; null when none can be made.
  ID2D1BitmapRenderTarget* get(ID2D1RenderTarget* owner, std::size_t depth, std::uint32_t width,
                               std::uint32_t height);

 private:
  std::vector<core::ComPtr<ID2D1BitmapRenderTarget>> surfaces_;
};

}  // namespace nesk::ui::win32
