#pragma once

#include <d2d1.h>
#include <d3d11.h>

#include <cstdint>

#include "core/document/geometry.h"
#include "core/error.h"
#include "core/com_ptr.h"

namespace nesk::ui::win32 {

// A Direct2D target drawing into a Direct3D texture whose pixels can be read back, for tests
// and benchmarks. Direct2D's own read-back is not available everywhere; a staging copy is.
class OffscreenTarget {
 public:
  // A Direct3D device that Direct2D can draw through. Making one is slow on some systems, so
  // callers that draw often keep one for all their targets.
  static core::Result<core::ComPtr<ID3D11Device>> create_device();

  static core::Result<OffscreenTarget> create(ID2D1Factory* factory, ID3D11Device* device, std::uint32_t width,
                                              std::uint32_t height);

  ID2D1RenderTarget* target() const { return target_.get(); }

  // What was drawn, as straight-alpha RGBA.
  core::Result<core::Bitmap> read_pixels() const;

 private:
  std::uint32_t width_ = 0;
  std::uint32_t height_ = 0;
  core::ComPtr<ID3D11Device> device_;
  core::ComPtr<ID3D11DeviceContext> context_;
  core::ComPtr<ID3D11Texture2D> texture_;
  core::ComPtr<ID3D11Texture2D> staging_;
  core::ComPtr<ID2D1RenderTarget> target_;
};

}  // namespace nesk::ui::win32
