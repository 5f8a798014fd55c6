/*
 * Decodes a PNG or JPEG into a straight-RGBA thumbnail of exactly the requested size using WIC. A
 * pipeline runs from decoder to clipper to premultiplied converter to scaler to straight
 * converter. Pixels are pulled through that pipeline only by the final CopyPixels, so only the cut
 * region is decoded and scaled. COM is entered for the call when needed. Each failure returns an
 * Error that names its step.
 */
#include "studio/panel/home/thumbnail_decode.h"

#include <windows.h>
#include <wincodec.h>

#include <cmath>
#include <limits>

#include "core/com_ptr.h"
#include "ui/image/image_fit.h"

namespace nesk::studio::panel {
namespace {

// Turns an HRESULT into an Error carrying the step name and the system's message for that code.
core::Error failed(const char* step, HRESULT result) {
  return core::Error{step, {core::os_error(static_cast<std::uint32_t>(result)).message}};
}

// COM entered for one call when the pool thread has not entered it yet.
struct ComEntry {
  // RPC_E_CHANGED_MODE, returned when the thread is already in a single-threaded apartment, is a
  // failure, so no uninitialize follows it. S_FALSE, returned when the thread already entered,
  // counts as success and is balanced.
  HRESULT result = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  ComEntry() = default;
  ComEntry(const ComEntry&) = delete;
  ComEntry& operator=(const ComEntry&) = delete;
  ~ComEntry() {
    if (SUCCEEDED(result)) CoUninitialize();
  }
};

// The part of the picture that covers a box of the box's shape, centred.
WICRect cover_source(UINT width, UINT height, ui::ImagePixelSize box) {
  const ui::Rect source = ui::fit_image({static_cast<float>(width), static_cast<float>(height)},
                                        {0, 0, static_cast<float>(box.width), static_cast<float>(box.height)},
                                        ui::ImageFit::Cover)
                              .source;
  // Rounds to the nearest whole pixel and keeps the value within 0 to limit.
  const auto clamp = [](float v, UINT limit) {
    return static_cast<INT>(std::clamp(std::lround(v), 0L, static_cast<long>(limit)));
  };
  // Example: for a 1920 × 1080 image and a 75 × 50 box (ratio 1.5), the centred cover region is
  // 1620 × 1080 at x = 150, y = 0. The clamps keep the origin inside the image, and keep the size
  // at least 1 and no larger than the pixels left past the origin.
  const INT x = clamp(source.x, width - 1), y = clamp(source.y, height - 1);
  return {x, y, std::max(1, std::min(clamp(source.width, width), static_cast<INT>(width) - x)),
          std::max(1, std::min(clamp(source.height, height), static_cast<INT>(height) - y))};
}

// The source's pixels in `format`, or the failed HRESULT.
HRESULT convert(IWICImagingFactory* factory, IWICBitmapSource* source, REFWICPixelFormatGUID format,
                core::ComPtr<IWICFormatConverter>& out) {
  HRESULT hr = factory->CreateFormatConverter(out.put());
  // Without dithering or a palette, each pixel is converted exactly.
  if (SUCCEEDED(hr)) hr = out->Initialize(source, format, WICBitmapDitherTypeNone, nullptr, 0, WICBitmapPaletteTypeCustom);
  return hr;
}

}  // namespace

core::Result<core::Bitmap> decode_thumbnail(const std::filesystem::path& path, ui::ImagePixelSize box) {
  // Each side is limited to 1 to 4096, so the stride is at most 16 384 bytes and the buffer at
  // most 64 MiB. Both fit the UINT casts used below.
  if (box.width == 0 || box.height == 0 || box.width > 4096 || box.height > 4096) {
    return core::Error{"thumbnail size out of range", {}};
  }
  const ComEntry com;
  // COM that is already running in another apartment model can still be used, so only other
  // failures stop the call.
  if (FAILED(com.result) && com.result != RPC_E_CHANGED_MODE) return failed("cannot start COM", com.result);

  core::ComPtr<IWICImagingFactory> factory;
  HRESULT hr = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                factory.put_void());
  if (FAILED(hr)) return failed("cannot create the imaging factory", hr);
  core::ComPtr<IWICBitmapDecoder> decoder;
  hr = factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                          decoder.put());
  if (FAILED(hr)) return failed("cannot read the image file", hr);
  GUID container{};
  hr = decoder->GetContainerFormat(&container);
  if (FAILED(hr)) return failed("cannot read the image format", hr);
  // The container format is checked, not the file name, so a file of another format is refused
  // even if it has a picture extension.
  if (container != GUID_ContainerFormatPng && container != GUID_ContainerFormatJpeg) {
    return core::Error{"the image is neither PNG nor JPEG", {}};
  }
  core::ComPtr<IWICBitmapFrameDecode> frame;
  // Only the first frame is used.
  hr = decoder->GetFrame(0, frame.put());
  if (FAILED(hr)) return failed("cannot decode the image", hr);
  UINT width = 0, height = 0;
  hr = frame->GetSize(&width, &height);
  // A frame of size zero is refused, because cover_source needs at least one pixel per side.
  if (FAILED(hr) || width == 0 || height == 0) return failed("cannot read the image size", hr);

  // The clip is computed from the full frame size before any scaling, so the scaler sees only the
  // cut region.
  const WICRect part = cover_source(width, height, box);
  core::ComPtr<IWICBitmapClipper> clipper;
  hr = factory->CreateBitmapClipper(clipper.put());
  if (SUCCEEDED(hr)) hr = clipper->Initialize(frame.get(), &part);
  if (FAILED(hr)) return failed("cannot cut the image", hr);
  // Scaling mixes neighbours, which only premultiplied colour does without dark fringes.
  core::ComPtr<IWICFormatConverter> premultiplied;
  hr = convert(factory.get(), clipper.get(), GUID_WICPixelFormat32bppPRGBA, premultiplied);
  if (FAILED(hr)) return failed("cannot convert the image to RGBA", hr);
  core::ComPtr<IWICBitmapScaler> scaler;
  hr = factory->CreateBitmapScaler(scaler.put());
  if (SUCCEEDED(hr)) hr = scaler->Initialize(premultiplied.get(), box.width, box.height, WICBitmapInterpolationModeFant);
  if (FAILED(hr)) return failed("cannot scale the image", hr);
  core::ComPtr<IWICFormatConverter> straight;
  // The result is converted back to straight alpha after scaling, since the bitmap is handed out
  // as straight RGBA.
  hr = convert(factory.get(), scaler.get(), GUID_WICPixelFormat32bppRGBA, straight);
  if (FAILED(hr)) return failed("cannot convert the image to RGBA", hr);

  // The rows are packed tightly at 4 bytes per pixel, and the buffer holds exactly stride × height
  // bytes.
  const UINT stride = box.width * 4;
  core::Bitmap bitmap{box.width, box.height, std::vector<std::uint8_t>(std::size_t{stride} * box.height)};
  // A null rect copies the whole scaled output. It is exactly box.width × box.height pixels.
  hr = straight->CopyPixels(nullptr, stride, static_cast<UINT>(bitmap.pixels.size()), bitmap.pixels.data());
  if (FAILED(hr)) return failed("cannot decode the image", hr);
  return bitmap;
}

}  // namespace nesk::studio::panel
