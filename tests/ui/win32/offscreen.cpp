/*
 * Builds, in the constructor, a Direct2D factory, a Direct3D device, a text system and a renderer,
 * in that order, and stops at the first failure, so ok() stays false and later calls do nothing.
 * render() goes through keep_target(), which makes an offscreen target sized in device pixels, and
 * then through the Kept overload, which draws the list over opaque white and reads the pixels
 * back. Every failure is printed to stderr and yields an empty bitmap. Free helpers read and
 * compare pixels, blend colours, save PNGs and measure signed distance to a rounded box.
 */
#include "offscreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/atomic_write.h"
#include "core/export/png_encoder.h"
#include "ui/win32/direct2d_factory.h"

namespace nesk::ui::testing {

Offscreen::Offscreen() {
  core::Result<core::ComPtr<ID2D1Factory>> factory = win32::create_direct2d_factory();
  // A factory failure returns without printing anything, unlike the later steps.
  if (!factory) return;
  factory_ = factory.value();
  core::Result<core::ComPtr<ID3D11Device>> device = win32::OffscreenTarget::create_device();
  if (!device) {
    std::fprintf(stderr, "device: %s\n", device.error().full_text().c_str());
    return;
  }
  device_ = device.value();
  core::Result<std::unique_ptr<win32::TextSystem>> text = win32::TextSystem::create();
  if (!text) {
    std::fprintf(stderr, "text system: %s\n", text.error().full_text().c_str());
    return;
  }
  text_ = std::move(text).value();
  // The renderer is made last, from the factory and the text system, so a non-null renderer_ means
  // every earlier step succeeded.
  renderer_ = std::make_unique<win32::Renderer>(factory_, *text_);
}

Offscreen& Offscreen::shared() {
  // Function-local static: it is built once, on the first call, and reused afterwards even when
  // construction failed.
  static Offscreen offscreen;
  return offscreen;
}

core::Bitmap Offscreen::render(const DisplayList& list, Size logical, float scale) {
  std::unique_ptr<Kept> kept = keep_target(logical, scale);
  if (!kept) return {};
  return render(*kept, list, scale);
}

std::unique_ptr<Offscreen::Kept> Offscreen::keep_target(Size logical, float scale) {
  if (!ok()) return nullptr;
  // Each side is rounded on its own: 100 × 80 logical at scale 1.25 gives a 125 × 100 device
  // target.
  const auto width = static_cast<std::uint32_t>(std::lround(logical.width * scale));
  const auto height = static_cast<std::uint32_t>(std::lround(logical.height * scale));
  core::Result<win32::OffscreenTarget> target = win32::OffscreenTarget::create(factory_.get(), device_.get(), width, height);
  if (!target) {
    std::fprintf(stderr, "offscreen target: %s\n", target.error().full_text().c_str());
    return nullptr;
  }
  // The bitmaps start empty and persist with the target, so later renders on the same Kept can
  // reuse uploads.
  return std::make_unique<Kept>(Kept{std::move(target).value(), {}});
}

core::Bitmap Offscreen::render(Kept& kept, const DisplayList& list, float scale) {
  // Passing kept.bitmaps lets uploads outlive this call; Rgba{1, 1, 1, 1} is the opaque white
  // every test expects under its drawing.
  const core::Status drawn = renderer_->render(kept.target.target(), kept.bitmaps, list, scale, Rgba{1, 1, 1, 1});
  if (!drawn) {
    std::fprintf(stderr, "render: %s\n", drawn.error().full_text().c_str());
    return {};
  }
  core::Result<core::Bitmap> pixels = kept.target.read_pixels();
  if (!pixels) {
    std::fprintf(stderr, "read back: %s\n", pixels.error().full_text().c_str());
    return {};
  }
  return std::move(pixels).value();
}

Pixel pixel_at(const core::Bitmap& bitmap, int x, int y) {
  // Out-of-range coordinates give transparent black rather than reading outside the buffer.
  if (x < 0 || y < 0 || static_cast<std::uint32_t>(x) >= bitmap.width || static_cast<std::uint32_t>(y) >= bitmap.height) {
    return {0, 0, 0, 0};
  }
  // Rows are packed with no padding at 4 bytes per pixel: (3, 2) in a 10-wide bitmap starts at (2
  // × 10 + 3) × 4 = 92.
  const std::uint8_t* p = bitmap.pixels.data() + (std::size_t(y) * bitmap.width + std::size_t(x)) * 4;
  return {p[0], p[1], p[2], p[3]};
}

bool close_to(Pixel a, Pixel b, int tolerance) {
  // The uint8_t channels are promoted to int, so each difference is signed before abs.
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
         std::abs(a.a - b.a) <= tolerance;
}

Pixel over(Hsla colour, Hsla under) {
  const Rgba a = to_rgba(colour), b = to_rgba(under);
  // Straight alpha: red at alpha 0.5 over white gives r = 255 and g = lround((0 × 0.5 + 1 × 0.5) ×
  // 255) = 128; the result is always opaque.
  const auto mix = [&](float x, float y) { return static_cast<std::uint8_t>(std::lround((x * a.a + y * (1 - a.a)) * 255)); };
  return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), 255};
}

std::string describe(Pixel p) {
  char text[32];
  std::snprintf(text, sizeof text, "(%u, %u, %u, %u)", p.r, p.g, p.b, p.a);
  return text;
}

void save_png(const core::Bitmap& bitmap, const std::string& name) {
  core::VectorSink sink;
  // An encoding failure skips the write, and the write's own result is ignored, so a failed save
  // never fails a test.
  if (!core::encode_png(bitmap, sink)) return;
  const std::vector<std::uint8_t>& bytes = sink.bytes();
  (void)core::write_atomic(std::filesystem::absolute(name),
                           std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

float outside_rounded(int x, int y, float scale, const Rect& box, float radius) {
  // The centre of the device pixel is converted to logical units.
  const float px = (static_cast<float>(x) + 0.5f) / scale, py = (static_cast<float>(y) + 0.5f) / scale;
  const float qx = std::fabs(px - (box.x + box.width / 2)) - (box.width / 2 - radius);
  const float qy = std::fabs(py - (box.y + box.height / 2)) - (box.height / 2 - radius);
  // Signed distance to a rounded rectangle, where q is how far past the box shrunk by the radius
  // the point lies on each axis. For box {10, 10, 80, 40}, radius 20 and device pixel (10, 10) at
  // scale 1: qx = 39.5 − 20 = 19.5, qy = 19.5 − 0 = 19.5, and hypot(19.5, 19.5) − 20 ≈ 7.6 pixels
  // outside.
  return (std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius) * scale;
}

}  // namespace nesk::ui::testing
