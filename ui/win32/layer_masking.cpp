#include "ui/win32/layer_masking.h"

#include <wincodec.h>

#include "core/com_ptr.h"

// Exported by windowscodecs and needs no COM apartment, unlike CoCreateInstance; the headers
// do not declare it.
extern "C" HRESULT WINAPI WICCreateImagingFactory_Proxy(UINT sdk_version, IWICImagingFactory** factory);

namespace nesk::ui::win32 {

bool LayerMasking::works() {
  if (!works_) works_ = layers_mask(factory_);
  return *works_;
}

bool layers_mask(ID2D1Factory* factory) {
  constexpr UINT kSize = 8;
  core::ComPtr<IWICImagingFactory> wic;
  core::ComPtr<IWICBitmap> pixels;
  core::ComPtr<ID2D1RenderTarget> target;
  core::ComPtr<ID2D1SolidColorBrush> brush;
  core::ComPtr<ID2D1RectangleGeometry> left_half;
  if (FAILED(WICCreateImagingFactory_Proxy(WINCODEC_SDK_VERSION, wic.put())) ||
      FAILED(wic->CreateBitmap(kSize, kSize, GUID_WICPixelFormat32bppPBGRA, WICBitmapCacheOnLoad, pixels.put()))) {
    return false;
  }
  const D2D1_RENDER_TARGET_PROPERTIES properties = D2D1::RenderTargetProperties(
      D2D1_RENDER_TARGET_TYPE_DEFAULT, D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED),
      96, 96);
  if (FAILED(factory->CreateWicBitmapRenderTarget(pixels.get(), &properties, target.put())) ||
      FAILED(target->CreateSolidColorBrush(D2D1::ColorF(0, 0, 0, 1), brush.put())) ||
      FAILED(factory->CreateRectangleGeometry(D2D1::RectF(0, 0, kSize / 2, kSize), left_half.put()))) {
    return false;
  }
  // The same call the renderer makes: no layer object, the system keeps one.
  target->BeginDraw();
  target->Clear(D2D1::ColorF(0, 0, 0, 0));
  target->PushLayer(D2D1::LayerParameters(D2D1::InfiniteRect(), left_half.get()), nullptr);
  target->FillRectangle(D2D1::RectF(0, 0, kSize, kSize), brush.get());
  target->PopLayer();
  if (FAILED(target->EndDraw())) return false;

  const WICRect all{0, 0, static_cast<INT>(kSize), static_cast<INT>(kSize)};
  core::ComPtr<IWICBitmapLock> lock;
  UINT stride = 0, bytes = 0;
  BYTE* data = nullptr;
  if (FAILED(pixels->Lock(&all, WICBitmapLockRead, lock.put())) || FAILED(lock->GetStride(&stride)) ||
      FAILED(lock->GetDataPointer(&bytes, &data)) || data == nullptr || bytes < stride * kSize) {
    return false;
  }
  // Alpha of a pixel inside the mask and of one outside it, on a middle row.
  const BYTE inside = data[stride * (kSize / 2) + 1 * 4 + 3];
  const BYTE outside = data[stride * (kSize / 2) + (kSize - 2) * 4 + 3];
  return inside == 255 && outside == 0;
}

}  // namespace nesk::ui::win32
