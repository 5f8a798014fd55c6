/*
 * Runs Window mode's capture round trip. pick_window marks the editor busy, shows a toast and asks
 * the host for a fresh capture. on_frame_captured clears the busy mark, then either shows the
 * error or fits the picture to the desktop. It places the picture where the window was and loads
 * it as the document with its tiles.
 */
#include "studio/editor/window_capture.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "studio/editor/editor_export.h"

namespace nesk::studio::editor {

void pick_window(Editor& e, const WindowInfo& window) {
  e.capturing_window = true;
  e.toast = tr(e, "Получаем окно…", "Capturing window…");
  e.host.redraw();
  e.host.start_window_capture(window.handle, e.settings.cursor, window.rect.x, window.rect.y);
}

void on_frame_captured(Editor& e, core::Result<core::Bitmap> result, std::int32_t x, std::int32_t y) {
  e.capturing_window = false;
  if (!result) {
    e.toast = tr(e, "Окно недоступно", "Window unavailable") + " · " + result.error().full_text();
    e.host.redraw();
    return;
  }
  core::Bitmap picture = std::move(result).value();
  const float w = static_cast<float>(picture.width), h = static_cast<float>(picture.height);
  const float desktop_w = static_cast<float>(e.capture.size.width), desktop_h = static_cast<float>(e.capture.size.height);
  // Never enlarged; kept where the window was, moved in only as far as the desktop's far edges ask.
  e.zoom = std::min({desktop_w / w, desktop_h / h, 1.0f});
  // The window's offset from the capture origin, floored at 0 and capped so that the scaled
  // picture's far edge stays on the desktop. An 800-wide window at x 1500 on a 1920-wide desktop
  // gets min(1120, 1500) = 1120. The int64 widening keeps the subtraction from overflowing.
  e.offset = {std::min(std::max(desktop_w - e.zoom * w, 0.0f), std::max(0.0f, static_cast<float>(std::int64_t{x} - e.capture.origin.x))),
              std::min(std::max(desktop_h - e.zoom * h, 0.0f), std::max(0.0f, static_cast<float>(std::int64_t{y} - e.capture.origin.y)))};
  e.capture_tiles = make_tiles(picture);
  // The crop covers the whole picture.
  const core::IntRect crop{0, 0, picture.width, picture.height};
  load_capture(e, std::make_shared<const core::Bitmap>(std::move(picture)), crop);
  e.host.redraw();
}

}  // namespace nesk::studio::editor
