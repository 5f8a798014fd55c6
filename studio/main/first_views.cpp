#include "studio/main/first_views.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "studio/design/palette.h"
#include "studio/main/closing.h"
#include "ui/image/pixel_image.h"

namespace nesk::studio {
namespace {

constexpr std::uint32_t kTile = 1024;

struct Tile {
  std::uint64_t id;
  std::shared_ptr<const core::Bitmap> pixels;
  core::IntRect rect;  // in the desktop picture
};

std::vector<Tile> cut_tiles(const core::Bitmap& picture) {
  std::vector<Tile> tiles;
  for (std::uint32_t y = 0; y < picture.height; y += kTile) {
    for (std::uint32_t x = 0; x < picture.width; x += kTile) {
      const std::uint32_t w = std::min(kTile, picture.width - x), h = std::min(kTile, picture.height - y);
      auto tile = std::make_shared<core::Bitmap>(core::Bitmap{w, h, std::vector<std::uint8_t>(std::size_t{w} * h * 4)});
      for (std::uint32_t row = 0; row < h; ++row) {
        std::copy_n(picture.pixels.data() + ((std::size_t{y} + row) * picture.width + x) * 4, std::size_t{w} * 4,
                    tile->pixels.data() + std::size_t{row} * w * 4);
      }
      tiles.push_back({ui::new_image_id(), std::move(tile), {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), w, h}});
    }
  }
  return tiles;
}

}  // namespace

ui::WindowCore::RenderRoot capture_root(const DesktopCapture& capture, HWND window) {
  auto tiles = std::make_shared<const std::vector<Tile>>(capture.image ? cut_tiles(*capture.image) : std::vector<Tile>{});
  return [tiles, window](ui::RenderContext& cx) {
    const float scale = cx.scale();
    return ui::div()
        .size_full()
        .on_key_down(ui::Phase::Capture,
                     [window](const ui::KeyDownEvent& e, ui::EventContext&) {
                       if (e.key == "escape") close_window(window);
                     })
        .on_paint([tiles, scale](const ui::Rect&, ui::DisplayList& list, ui::FrameContext&) {
          for (const Tile& t : *tiles) {
            const ui::Rect bounds{static_cast<float>(t.rect.x) / scale, static_cast<float>(t.rect.y) / scale,
                                  static_cast<float>(t.rect.width) / scale, static_cast<float>(t.rect.height) / scale};
            list.push_back(ui::ImageCommand{t.id, t.pixels, bounds, {}, {}});
          }
        });
  };
}

ui::WindowCore::RenderRoot panel_root(const core::Settings& settings, std::optional<std::string> status) {
  return [settings, status = std::move(status)](ui::RenderContext& cx) {
    const design::Palette palette = design::resolve_palette(settings, cx.globals(), 1);
    ui::Element root = ui::div()
                           .size_full()
                           .flex_col()
                           .padding(20)
                           .gap(10)
                           .bg(palette.background)
                           .text_colour(palette.text)
                           .font_family("Manrope")
                           .child(ui::div().text_size(20).font_weight(600).child("nesk"));
    if (status) root = std::move(root).child(ui::div().id("status").text_colour(palette.text_muted).text_size(13).child(*status));
    return root;
  };
}

}  // namespace nesk::studio
