#include "ui/win32/clip_surfaces.h"

#include <algorithm>

namespace nesk::ui::win32 {
namespace {

constexpr std::uint32_t kStep = 64;

std::uint32_t round_up(std::uint32_t v) { return (std::max(v, 1u) + kStep - 1) / kStep * kStep; }

}  // namespace

ID2D1BitmapRenderTarget* ClipSurfaces::get(ID2D1RenderTarget* owner, std::size_t depth, std::uint32_t width,
                                           std::uint32_t height) {
  if (surfaces_.size() <= depth) surfaces_.resize(depth + 1);
  Kept& kept = surfaces_[depth];
  kept.needed_width = std::max(kept.needed_width, width);
  kept.needed_height = std::max(kept.needed_height, height);
  D2D1_SIZE_U size{0, 0};
  if (kept.surface) size = kept.surface->GetPixelSize();
  if (size.width >= width && size.height >= height) return kept.surface.get();
  const D2D1_SIZE_U grown{round_up(std::max(width, size.width)), round_up(std::max(height, size.height))};
  // As many DIPs as pixels: the surface draws at 96 DPI like the renderer's targets. Its own
  // alpha, since an opaque window's target has none to keep the cut corners in.
  const D2D1_PIXEL_FORMAT format = D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED);
  kept.surface.reset();
  if (FAILED(owner->CreateCompatibleRenderTarget(D2D1::SizeF(static_cast<float>(grown.width), static_cast<float>(grown.height)),
                                                 grown, format, D2D1_COMPATIBLE_RENDER_TARGET_OPTIONS_NONE,
                                                 kept.surface.put()))) {
    return nullptr;
  }
  return kept.surface.get();
}

void ClipSurfaces::end_frame() {
  for (Kept& kept : surfaces_) {
    if (!kept.surface || ++kept.frames < kFrames) continue;
    // Unused, or more than a step larger than needed either way: the next frame that needs one
    // makes it at its size.
    const D2D1_SIZE_U size = kept.surface->GetPixelSize();
    const bool used = kept.needed_width > 0 && kept.needed_height > 0;
    if (!used || round_up(kept.needed_width) < size.width || round_up(kept.needed_height) < size.height) {
      kept.surface.reset();
    }
    kept = Kept{std::move(kept.surface)};
  }
  while (!surfaces_.empty() && !surfaces_.back().surface) surfaces_.pop_back();
}

std::vector<D2D1_SIZE_U> ClipSurfaces::sizes() const {
  std::vector<D2D1_SIZE_U> out;
  for (const Kept& kept : surfaces_) out.push_back(kept.surface ? kept.surface->GetPixelSize() : D2D1_SIZE_U{0, 0});
  return out;
}

}  // namespace nesk::ui::win32
