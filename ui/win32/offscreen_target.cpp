/*
 * Draws with Direct2D into a Direct3D 11 texture and reads the pixels back through a CPU-readable
 * staging copy. create_device makes the BGRA-capable device that create needs. create makes the
 * drawing texture and a staging texture of the same size and format, then wraps the texture's DXGI
 * surface in a render target. read_pixels copies the texture into staging, maps it, and converts
 * each pixel from premultiplied BGRA to straight RGBA.
 */
#include "ui/win32/offscreen_target.h"

#include <dxgi.h>

#include "ui/win32/hresult.h"

namespace nesk::ui::win32 {

core::Result<core::ComPtr<ID3D11Device>> OffscreenTarget::create_device() {
  core::ComPtr<ID3D11Device> device;
  // Direct2D draws on Direct3D surfaces only of a device made with BGRA support.
  const HRESULT hr = D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, D3D11_CREATE_DEVICE_BGRA_SUPPORT,
                                       nullptr, 0, D3D11_SDK_VERSION, device.put(), nullptr, nullptr);
  if (FAILED(hr)) return hresult_error("creating a Direct3D device", hr);
  return device;
}

core::Result<OffscreenTarget> OffscreenTarget::create(ID2D1Factory* factory, ID3D11Device* device,
                                                      std::uint32_t width, std::uint32_t height) {
  OffscreenTarget out;
  out.width_ = width;
  out.height_ = height;
  out.device_ = core::ComPtr<ID3D11Device>::share(device);
  // The immediate context carries out the copy and the map in read_pixels.
  device->GetImmediateContext(out.context_.put());

  D3D11_TEXTURE2D_DESC desc{};
  desc.Width = width;
  desc.Height = height;
  desc.MipLevels = 1;
  desc.ArraySize = 1;
  desc.Format = DXGI_FORMAT_B8G8R8A8_UNORM;
  desc.SampleDesc.Count = 1;
  desc.Usage = D3D11_USAGE_DEFAULT;
  desc.BindFlags = D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE;
  HRESULT hr = out.device_->CreateTexture2D(&desc, nullptr, out.texture_.put());
  if (FAILED(hr)) return hresult_error("creating the offscreen texture", hr);

  // The same description is reused, so the staging texture matches for CopyResource; only its
  // usage changes, to one the CPU can map for reading.
  desc.Usage = D3D11_USAGE_STAGING;
  desc.BindFlags = 0;
  desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
  hr = out.device_->CreateTexture2D(&desc, nullptr, out.staging_.put());
  if (FAILED(hr)) return hresult_error("creating the staging texture", hr);

  core::ComPtr<IDXGISurface> surface;
  hr = out.texture_.as(surface);
  if (FAILED(hr)) return hresult_error("taking the texture's surface", hr);
  const D2D1_RENDER_TARGET_PROPERTIES properties = D2D1::RenderTargetProperties(
      D2D1_RENDER_TARGET_TYPE_DEFAULT, D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED),
      96, 96);
  hr = factory->CreateDxgiSurfaceRenderTarget(surface.get(), &properties, out.target_.put());
  if (FAILED(hr)) return hresult_error("creating the offscreen render target", hr);
  return out;
}

core::Result<core::Bitmap> OffscreenTarget::read_pixels() const {
  context_->CopyResource(staging_.get(), texture_.get());
  D3D11_MAPPED_SUBRESOURCE mapped{};
  // If the map fails, the error is returned and no bitmap is built.
  const HRESULT hr = context_->Map(staging_.get(), 0, D3D11_MAP_READ, 0, &mapped);
  if (FAILED(hr)) return hresult_error("mapping the staging texture", hr);
  core::Bitmap bitmap{width_, height_, std::vector<std::uint8_t>(std::size_t{width_} * height_ * 4)};
  for (std::uint32_t y = 0; y < height_; ++y) {
    // RowPitch can exceed width * 4, so source rows are stepped by pitch, while the output rows
    // are packed tightly.
    const auto* row = static_cast<const std::uint8_t*>(mapped.pData) + std::size_t{y} * mapped.RowPitch;
    std::uint8_t* out = bitmap.pixels.data() + std::size_t{y} * width_ * 4;
    for (std::uint32_t x = 0; x < width_; ++x, row += 4, out += 4) {
      const std::uint32_t a = row[3];
      // Premultiplied BGRA to straight RGBA, rounding to the nearest step.
      const auto straight = [a](std::uint32_t v) {
        // For example, with a = 128 and v = 64: (16320 + 64) / 128 = 128. A zero alpha gives 0,
        // and the min keeps any channel above alpha at 255.
        return static_cast<std::uint8_t>(a == 0 ? 0 : std::min<std::uint32_t>(255, (v * 255 + a / 2) / a));
      };
      // Source bytes are B, G, R, A, so red and blue trade places.
      out[0] = straight(row[2]);
      out[1] = straight(row[1]);
      out[2] = straight(row[0]);
      out[3] = static_cast<std::uint8_t>(a);
    }
  }
  context_->Unmap(staging_.get(), 0);
  return bitmap;
}

}  // namespace nesk::ui::win32
