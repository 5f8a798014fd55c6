#pragma once

#include <d2d1.h>

#include "core/error.h"
#include "ui/base/color.h"
#include "ui/paint/display_list.h"
#include "ui/image/glass_cache.h"
#include "ui/image/shadow_cache.h"
#include "core/com_ptr.h"
#include "ui/win32/frame_cache.h"
#include "ui/win32/layer_masking.h"
#include "ui/win32/target_bitmaps.h"
#include "ui/win32/text_system.h"

namespace nesk::ui::win32 {

// Replays display lists with Direct2D onto any render target: a window's or an offscreen one.
// It uses only what behaves the same on every machine: no effects, and layers only to cut to a
// rounded clip where they are found to mask (elsewhere such contents are drawn on a surface of
// their own and laid down through the shape). So an opacity group fades the colours of what it
// holds instead of compositing the group as a whole, which differs only where its own contents
// overlap.
class Renderer {
 public:
  Renderer(core::ComPtr<ID2D1Factory> factory, TextSystem& text);

  // One frame: clears the target to `clear`, then draws the list in logical pixels, `scale`
  // device pixels each. `bitmaps` are the ones this target was given before: they must be
  // dropped with it. An error means the target is lost (or broken) and must be made anew.
  core::Status render(ID2D1RenderTarget* target, TargetBitmaps& bitmaps, const DisplayList& list, float scale,
                      Rgba clear);

 private:
  core::ComPtr<ID2D1Factory> factory_;
  TextSystem& text_;
  core::ComPtr<ID2D1StrokeStyle> round_stroke_;
  // Geometries hold no device resources, so any target may use them.
  FrameCache<core::ComPtr<ID2D1PathGeometry>> shapes_;
  // Masks are plain pixels, blurred once for every target.
  ShadowCache shadow_masks_;
  // Glass is plain pixels as well, made once for every target.
  GlassCache glass_;
  LayerMasking layers_;
};

}  // namespace nesk::ui::win32
