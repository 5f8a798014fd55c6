#include "ui/win32/layer_masking.h"

#include "core/com_ptr.h"

namespace nesk::ui::win32 {

bool LayerMasking::works(ID2D1RenderTarget* owner) {
  if (!works_) works_ = layers_mask(owner);
  return *works_;
}

bool layers_mask(ID2D1RenderTarget* owner) {
  constexpr UINT kSize = 8;
  core::ComPtr<ID2D1Factory> factory;
  core::ComPtr<ID2D1BitmapRenderTarget> surface;
  core::ComPtr<ID2D1GdiInteropRenderTarget> gdi;
  core::ComPtr<ID2D1SolidColorBrush> brush;
  core::ComPtr<ID2D1RectangleGeometry> left_half;
  owner->GetFactory(factory.put());
  const D2D1_PIXEL_FORMAT format = D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED);
  if (FAILED(owner->CreateCompatibleRenderTarget(D2D1::SizeF(kSize, kSize), D2D1::SizeU(kSize, kSize), format,
                                                 D2D1_COMPATIBLE_RENDER_TARGET_OPTIONS_GDI_COMPATIBLE, surface.put())) ||
      FAILED(surface->QueryInterface(__uuidof(ID2D1GdiInteropRenderTarget), reinterpret_cast<void**>(gdi.put()))) ||
      FAILED(surface->CreateSolidColorBrush(D2D1::ColorF(0, 0, 0, 1), brush.put())) ||
      FAILED(factory->CreateRectangleGeometry(D2D1::RectF(0, 0, kSize / 2, kSize), left_half.put()))) {
    return false;
  }
  // The same call the renderer makes: no layer object, the system keeps one. Black through the
  // left half's mask on white, so that a GDI read (no alpha) tells the two apart.
  surface->BeginDraw();
  surface->SetTransform(D2D1::Matrix3x2F::Identity());
  surface->Clear(D2D1::ColorF(1, 1, 1, 1));
  surface->PushLayer(D2D1::LayerParameters(D2D1::InfiniteRect(), left_half.get()), nullptr);
  surface->FillRectangle(D2D1::RectF(0, 0, kSize, kSize), brush.get());
  surface->PopLayer();
  HDC dc = nullptr;
  COLORREF inside = CLR_INVALID, outside = CLR_INVALID;
  if (SUCCEEDED(gdi->GetDC(D2D1_DC_INITIALIZE_MODE_COPY, &dc))) {
    // A pixel inside the mask and one outside it, on a middle row.
    inside = GetPixel(dc, 1, kSize / 2);
    outside = GetPixel(dc, kSize - 2, kSize / 2);
    gdi->ReleaseDC(nullptr);
  }
  if (FAILED(surface->EndDraw())) return false;
  return inside == RGB(0, 0, 0) && outside == RGB(255, 255, 255);
}

}  // namespace nesk::ui::win32
