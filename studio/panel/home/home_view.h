#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/settings.h"
#include "studio/design/palette.h"
#include "studio/panel/home/thumbnails.h"
#include "ui/element/element.h"
#include "ui/image/pixel_image.h"
#include "ui/view/render_context.h"

namespace nesk::studio::panel {

// What the home page shows, read from the panel.
struct HomeState {
  const core::Settings& settings;
  const std::vector<std::filesystem::path>& recent;
  bool update_available = false;
  // The shortcut the resident registered; the configured one is shown without it.
  std::optional<core::Hotkey> active_hotkey;
  bool hotkey_conflict = false;
  std::shared_ptr<const ui::PixelImage> logo;
};

// What the page's controls ask of the panel. Every one is called on the UI thread.
struct HomeHandlers {
  std::function<void()> open_settings;  // "preferences" and "available-update"
  std::function<void()> fix_key;
  std::function<void()> dismiss;
  std::function<void()> start_capture;
  std::function<void(const std::filesystem::path&)> open_recent;
  std::function<void()> open_folder;
  std::function<void()> quit;
};

// The thumbnail box of a recent row, in logical pixels.
inline constexpr float THUMBNAIL_WIDTH = 50;
inline constexpr float THUMBNAIL_HEIGHT = 33;

// The device pixels of a thumbnail box at a window scale.
ui::ImagePixelSize thumbnail_pixels(float scale);

// The home page. Builds only; asks `thumbnails` for each row's picture at the window's scale,
// which queues the ones not decoded yet.
ui::Element render_home(ui::RenderContext& cx, const design::Palette& palette, const HomeState& state,
                        Thumbnails& thumbnails, const HomeHandlers& handlers);

}  // namespace nesk::studio::panel
