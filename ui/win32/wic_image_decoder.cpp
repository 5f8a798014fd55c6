/*
 * Decodes PNG or JPEG data with WIC into an RGBA core::Bitmap, optionally scaled. Both entry
 * points check the size, enter COM through ComScope and create an imaging factory. They then build
 * a decoder, from a file or from a memory stream, and share decode, which takes the first frame,
 * converts it, scales it if asked and copies the pixels out. ComScope is declared before every
 * ComRef, so all interfaces are released before COM is left.
 */
#include "ui/win32/wic_image_decoder.h"

#include <windows.h>
#include <wincodec.h>

#include <limits>
#include <span>
#include <utility>

namespace nesk::ui::win32 {
namespace {

// One owned COM reference.
template <class T>
class ComRef {
 public:
  ComRef() = default;
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  // Releases only a non-null pointer, so a ComRef whose creating call failed destroys cleanly.
  ~ComRef() {
    if (ptr_ != nullptr) ptr_->Release();
  }
  T* operator->() const { return ptr_; }
  T* get() const { return ptr_; }
  // put gives a creating call the slot to fill; here each ComRef is filled by exactly one such
  // call.
  T** put() { return &ptr_; }
  void** put_void() { return reinterpret_cast<void**>(&ptr_); }

 private:
  T* ptr_ = nullptr;
};

// COM for the length of one call on a thread that may or may not have entered it already.
class ComScope {
 public:
  // S_FALSE, returned when the thread is already in a multithreaded apartment, counts as success
  // and is balanced by CoUninitialize as well.
  ComScope() : result_(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
  ~ComScope() {
    // RPC_E_CHANGED_MODE is a failure code, so no CoUninitialize is owed for it.
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  // A thread already in a single-threaded apartment can still use WIC.
  bool usable() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }
  HRESULT result() const { return result_; }

 private:
  HRESULT result_;
};

// The step says what failed, and the system's message for the HRESULT is added as detail.
core::Error failed(const char* step, HRESULT result) {
  return core::Error{step, {core::os_error(static_cast<std::uint32_t>(result)).message}};
}

// The first frame of an opened PNG or JPEG, converted and scaled.
core::Result<core::Bitmap> decode(IWICImagingFactory* factory, IWICBitmapDecoder* decoder, ImagePixelSize size) {
  GUID container{};
  HRESULT hr = decoder->GetContainerFormat(&container);
  if (FAILED(hr)) return failed("cannot read the image format", hr);
  // Any other container is refused, even when WIC has a codec for it.
  if (container != GUID_ContainerFormatPng && container != GUID_ContainerFormatJpeg) {
    return core::Error{"the image is neither PNG nor JPEG", {}};
  }

  ComRef<IWICBitmapFrameDecode> frame;
  // Only frame 0 is read, so a multi-frame image gives its first frame.
  hr = decoder->GetFrame(0, frame.put());
  if (FAILED(hr)) return failed("cannot decode the image", hr);

  UINT width = 0;
  UINT height = 0;
  hr = frame->GetSize(&width, &height);
  if (FAILED(hr)) return failed("cannot read the image size", hr);
  // A 0 x 0 size keeps the image's own size. Example: a 64 x 64 PNG asked for 64 x 64 is not
  // scaled and converts straight to RGBA.
  const bool scaled = size.width != 0 && (size.width != width || size.height != height);

  // Scaling mixes neighbouring pixels, which only premultiplied colour does without dark
  // fringes where opaque pixels meet transparent ones; the result is made straight after.
  ComRef<IWICFormatConverter> converter;
  hr = factory->CreateFormatConverter(converter.put());
  if (FAILED(hr)) return failed("cannot create a pixel format converter", hr);
  // Unscaled images convert straight to RGBA in one step; scaled ones go to premultiplied RGBA
  // first.
  hr = converter->Initialize(frame.get(), scaled ? GUID_WICPixelFormat32bppPRGBA : GUID_WICPixelFormat32bppRGBA,
                             WICBitmapDitherTypeNone, nullptr, 0, WICBitmapPaletteTypeCustom);
  if (FAILED(hr)) return failed("cannot convert the image to RGBA", hr);

  IWICBitmapSource* source = converter.get();
  ComRef<IWICBitmapScaler> scaler;
  ComRef<IWICFormatConverter> straight;
  if (scaled) {
    hr = factory->CreateBitmapScaler(scaler.put());
    if (FAILED(hr)) return failed("cannot create an image scaler", hr);
    hr = scaler->Initialize(converter.get(), size.width, size.height, WICBitmapInterpolationModeFant);
    if (FAILED(hr)) return failed("cannot scale the image", hr);
    hr = factory->CreateFormatConverter(straight.put());
    if (FAILED(hr)) return failed("cannot create a pixel format converter", hr);
    hr = straight->Initialize(scaler.get(), GUID_WICPixelFormat32bppRGBA, WICBitmapDitherTypeNone, nullptr, 0,
                              WICBitmapPaletteTypeCustom);
    if (FAILED(hr)) return failed("cannot convert the image to RGBA", hr);
    source = straight.get();
    // From here on, the requested size is the bitmap's size.
    width = size.width;
    height = size.height;
  }

  // The sizes are computed in 64 bits, so the check sees the true product. Example: 40000 x 40000
  // gives a stride of 160000 and 6.4e9 bytes, which is above UINT's maximum, so the image is
  // refused.
  const std::uint64_t stride = std::uint64_t{width} * 4;
  const std::uint64_t bytes = stride * height;
  // A zero side is refused too, so a returned bitmap always holds pixels.
  if (width == 0 || height == 0 || bytes > std::numeric_limits<UINT>::max()) {
    return core::Error{"image size out of range", {}};
  }
  core::Bitmap bitmap{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(bytes))};
  // A null rectangle copies the whole source, and the stride is width * 4 with no padding,
  // matching the bitmap's buffer.
  hr = source->CopyPixels(nullptr, static_cast<UINT>(stride), static_cast<UINT>(bytes), bitmap.pixels.data());
  if (FAILED(hr)) return failed("cannot decode the image", hr);
  return bitmap;
}

// Creates the factory in process, under the COM apartment that ComScope entered for this call.
HRESULT create_factory(ComRef<IWICImagingFactory>& factory) {
  return CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                          factory.put_void());
}

}  // namespace

core::Result<core::Bitmap> decode_image_file(const std::filesystem::path& path, ImagePixelSize size) {
  // Both sides must be 0 or neither, and this is checked before any COM work.
  if ((size.width == 0) != (size.height == 0)) return core::Error{"image size with one side 0", {}};
  // Declared before every ComRef below, so COM stays entered until all of them are released.
  const ComScope com;
  if (!com.usable()) return failed("cannot start COM", com.result());
  ComRef<IWICImagingFactory> factory;
  HRESULT hr = create_factory(factory);
  if (FAILED(hr)) return failed("cannot create the imaging factory", hr);

  ComRef<IWICBitmapDecoder> decoder;
  hr = factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                          decoder.put());
  if (FAILED(hr)) return failed("cannot read the image file", hr);
  return decode(factory.get(), decoder.get(), size);
}

core::Result<core::Bitmap> decode_image_bytes(std::span<const std::uint8_t> bytes, ImagePixelSize size) {
  if ((size.width == 0) != (size.height == 0)) return core::Error{"image size with one side 0", {}};
  // InitializeFromMemory takes a DWORD length, so larger spans are refused up front.
  if (bytes.size() > std::numeric_limits<DWORD>::max()) return core::Error{"image data too large", {}};
  const ComScope com;
  if (!com.usable()) return failed("cannot start COM", com.result());
  ComRef<IWICImagingFactory> factory;
  HRESULT hr = create_factory(factory);
  if (FAILED(hr)) return failed("cannot create the imaging factory", hr);

  ComRef<IWICStream> stream;
  hr = factory->CreateStream(stream.put());
  if (FAILED(hr)) return failed("cannot create an image stream", hr);
  // The stream only reads: the bytes are not copied, nor changed.
  hr = stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
  if (FAILED(hr)) return failed("cannot create an image stream", hr);
  ComRef<IWICBitmapDecoder> decoder;
  hr = factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.put());
  if (FAILED(hr)) return failed("cannot read the image data", hr);
  return decode(factory.get(), decoder.get(), size);
}

}  // namespace nesk::ui::win32
