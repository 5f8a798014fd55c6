#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/document/geometry.h"
#include "ui/paint/display_list.h"
#include "ui/win32/offscreen_target.h"
#include "ui/win32/renderer.h"
#include "ui/win32/text_system.h"

namespace nesk::ui::testing {

// One text system, device and renderer; renders display lists offscreen and reads them back.
// Making a device is slow under Wine, so tests share one (shared()).
class Offscreen {
 public:
  Offscreen();
  static Offscreen& shared();

  bool ok() const { return device_ && text_ != nullptr && renderer_ != nullptr; }
  win32::TextSystem& text() { return *text_; }

  // The list drawn over opaque white at `scale`, `logical` pixels scaled to the nearest device
  // pixel; an empty bitmap when anything fails.
  core::Bitmap render(const DisplayList& list, Size logical, float scale);

  // A target that outlives a render, with what was uploaded to it.
  struct Kept {
    win32::OffscreenTarget target;
    win32::TargetBitmaps bitmaps;
  };
  std::unique_ptr<Kept> keep_target(Size logical, float scale);
  core::Bitmap render(Kept& kept, const DisplayList& list, float scale);

 private:
  core::ComPtr<ID2D1Factory> factory_;
  core::ComPtr<ID3D11Device> device_;
  std::unique_ptr<win32::TextSystem> text_;
  std::unique_ptr<win32::Renderer> renderer_;
};

struct Pixel {
  std::uint8_t r, g, b, a;
  bool operator==(const Pixel&) const = default;
};
Pixel pixel_at(const core::Bitmap& bitmap, int x, int y);
// Each channel within `tolerance` steps.
bool close_to(Pixel a, Pixel b, int tolerance = 2);
std::string describe(Pixel p);
// The colour over an opaque one, straight alpha, as the renderer blends it.
Pixel over(Hsla colour, Hsla under);

// How far the centre of device pixel (x, y) lies outside a rounded box (negative inside), in
// device pixels at `scale`; the box and its radius in logical pixels.
float outside_rounded(int x, int y, float scale, const Rect& box, float radius);

// Writes the bitmap as a PNG into the test's working folder (the build folder) for a look.
void save_png(const core::Bitmap& bitmap, const std::string& name);

}  // namespace nesk::ui::testing
