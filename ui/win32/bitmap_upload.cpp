/*
 * Converts a straight-alpha RGBA bitmap to premultiplied BGRA and creates a Direct2D bitmap of the
 * target from it, or returns null.
 */
#include "ui/win32/bitmap_upload.h"

#include <cstdint>
#include <vector>

namespace nesk::ui::win32 {

core::ComPtr<ID2D1Bitmap> upload_bitmap(ID2D1RenderTarget* target, const core::Bitmap& pixels) {
  // Exactly four bytes per pixel are required: a 2 x 3 image needs 24.
  if (pixels.width == 0 || pixels.height == 0 ||
      pixels.pixels.size() != static_cast<std::size_t>(pixels.width) * pixels.height * 4) {
    return nullptr;
  }
  std::vector<std::uint8_t> bgra(pixels.pixels.size());
  const auto premultiply = [](std::uint8_t c, std::uint8_t a) {
    // Rounds to nearest: colour 255 at alpha 128 gives (32640 + 127) / 255 = 128.
    return static_cast<std::uint8_t>((c * a + 127) / 255);
  };
  for (std::size_t i = 0; i < bgra.size(); i += 4) {
    const std::uint8_t a = pixels.pixels[i + 3];
    // Red and blue trade places for BGRA.
    bgra[i] = premultiply(pixels.pixels[i + 2], a);
    bgra[i + 1] = premultiply(pixels.pixels[i + 1], a);
    bgra[i + 2] = premultiply(pixels.pixels[i], a);
    bgra[i + 3] = a;
  }
  const D2D1_BITMAP_PROPERTIES properties =
      D2D1::BitmapProperties(D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED));
  core::ComPtr<ID2D1Bitmap> bitmap;
  if (FAILED(target->CreateBitmap(D2D1::SizeU(pixels.width, pixels.height), bgra.data(), pixels.width * 4,
                                  properties, bitmap.put()))) {
    return nullptr;
  }
  return bitmap;
}

}  // namespace nesk::ui::win32
