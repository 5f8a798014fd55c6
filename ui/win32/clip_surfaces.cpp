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
  core::ComPtr<ID2D1BitmapRenderTarget>& surface = surfaces_[depth];
  D2D1_SIZE_U size{0, 0};
  if (surface) size = surface->GetPixelSize();
  if (size.width >= width && size.height >= height) return surface.get();
  const D2D1_SIZE_U grown{round_up(std::max(width, size.width)), round_up(std::max(height, size.height))};
  // As many DIPs as pixels: the surface draws at 96 DPI like the renderer's targets. Its own
  // alpha, since an opaque window's target has none to keep the cut corners in.
  const D2D1_PIXEL_FORMAT format = D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED);
  surface.reset();
  if (FAILED(owner->CreateCompatibleRenderTarget(D2D1::SizeF(static_cast<float>(grown.width), static_cast<float>(grown.height)),
                                                 grown, format, D2D1_COMPATIBLE_RENDER_TARGET_OPTIONS_NONE,
                                                 surface.put()))) {
    return nullptr;
  }
  return surface.get();
}

}  // namespace nesk::ui::win32
