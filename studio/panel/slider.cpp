/*
 * Turns pointer, key and accessibility input on a percentage slider into writes on the panel's
 * settings and palette. A press records the track's inner span in panel.slider_drag and previews
 * at once, and moves keep previewing. The release, or a move seen with the button already up,
 * clears the drag and saves once. Key steps and set-value requests write and save in one call,
 * with no drag.
 */
#include "studio/panel/slider.h"

#include <algorithm>
#include <cmath>

#include "studio/panel/panel.h"
#include "studio/panel/setting_change.h"

namespace nesk::studio::panel {
namespace {

// Clamps while still a long, so negative or large shares never wrap in the uint8_t cast.
std::uint8_t clamp_percent(long v) { return static_cast<std::uint8_t>(std::clamp(v, 0L, 100L)); }

}  // namespace

std::uint8_t slider_value(const Panel& panel, SliderKind kind) {
  const core::Settings& s = panel.settings;
  switch (kind) {
    case SliderKind::Glass: return s.glass;
    case SliderKind::GlassBlur: return core::effective_glass_blur(s);
    case SliderKind::GlassShade: return s.glass_shade;
    case SliderKind::Motion: return s.motion;
    case SliderKind::Quality: return s.quality;
  }
  return 0;
}

std::uint8_t slider_minimum(SliderKind kind) { return kind == SliderKind::Quality ? 1 : 0; }

std::uint8_t value_at(const SliderDrag& drag, float x) {
  // Example: track_left 108, track_width 200 and x 158 give 25.0; an x past the right end gives
  // over 100, which is clamped to 100.
  const float share = (x - drag.track_left) / drag.track_width * 100.0f;
  return clamp_percent(std::lround(share));
}

void apply_slider_value(Panel& panel, SliderKind kind, std::uint8_t v) {
  core::Settings& s = panel.settings;
  design::Palette& p = panel.palette;
  const float f = static_cast<float>(v) / 100.0f;
  switch (kind) {
    case SliderKind::Glass:
      s.glass = v;
      // The palette factor stays 0 while transparency is off, though the setting still keeps the
      // value.
      p.glass = p.transparency ? f : 0;
      break;
    case SliderKind::GlassBlur:
      s.glass_blur = v;
      p.glass_blur = f;
      break;
    case SliderKind::GlassShade:
      s.glass_shade = v;
      p.glass_shade = f;
      break;
    case SliderKind::Motion:
      s.motion = v;
      p.motion = p.animations ? f : 0;
      break;
    case SliderKind::Quality: s.quality = std::max<std::uint8_t>(v, 1); break;
  }
}

void slider_press(Panel& panel, TrackSpan span, SliderKind kind, float x) {
  // The inset trims both ends, and the width is floored at 1 so value_at never divides by zero or
  // a negative width; for example, span x 100 and width 216 give left 108 and width 200.
  const SliderDrag drag{span.x + SLIDER_TRACK_INSET, kind, std::max(span.width - 2 * SLIDER_TRACK_INSET, 1.0f)};
  panel.slider_drag = drag;
  apply_slider_value(panel, kind, value_at(drag, x));
}

void slider_move(Panel& panel, float x, bool left_held) {
  if (!panel.slider_drag) return;
  if (!left_held) {
    panel.slider_drag.reset();
    persist_settings(panel);
    return;
  }
  apply_slider_value(panel, panel.slider_drag->kind, value_at(*panel.slider_drag, x));
}

void slider_release(Panel& panel, float x) {
  if (!panel.slider_drag) return;
  const SliderDrag drag = *panel.slider_drag;
  apply_slider_value(panel, drag.kind, value_at(drag, x));
  panel.slider_drag.reset();
  persist_settings(panel);
}

bool slider_key(Panel& panel, SliderKind kind, std::string_view key) {
  int step = 0;
  if (key == "left") step = -SLIDER_KEY_STEP;
  if (key == "right") step = SLIDER_KEY_STEP;
  if (step == 0) return false;
  // Steps from the shown value: at 98, a right step gives 103, which is clamped to 100.
  apply_slider_value(panel, kind, clamp_percent(static_cast<long>(slider_value(panel, kind)) + step));
  persist_settings(panel);
  return true;
}

void set_slider_value(Panel& panel, SliderKind kind, double number) {
  if (!std::isfinite(number)) return;
  // Clamping to -1..101 before lround keeps huge numbers inside long; the result then clamps to
  // 0..100.
  apply_slider_value(panel, kind, clamp_percent(std::lround(std::clamp(number, -1.0, 101.0))));
  persist_settings(panel);
}

}  // namespace nesk::studio::panel
