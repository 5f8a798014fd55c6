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
// makes a new one only now and then. Each `kFrames` frames a surface is looked at again: one no
// frame used is given back, and one larger than the frames needed is made anew at their size.
class ClipSurfaces {
 public:
  static constexpr std::uint32_t kFrames = 60;

  // A surface of at least `width` x `height` device pixels, premultiplied whatever the owner's
  // alpha; null when none can be made.
  ID2D1BitmapRenderTarget* get(ID2D1RenderTarget* owner, std::size_t depth, std::uint32_t width,
                               std::uint32_t height);

  void end_frame();

  // The pixel sizes of the surfaces kept, by depth ({0, 0} where none is).
  std::vector<D2D1_SIZE_U> sizes() const;

 private:
  struct Kept {
    core::ComPtr<ID2D1BitmapRenderTarget> surface;
    // The largest size asked for since the surface was last looked at.
    std::uint32_t needed_width = 0;
    std::uint32_t needed_height = 0;
    std::uint32_t frames = 0;
  };
  std::vector<Kept> surfaces_;
};

}  // namespace nesk::ui::win32
