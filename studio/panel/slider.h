#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace nesk::studio::panel {

struct Panel;

// The setting a percentage slider edits.
enum class SliderKind : std::uint8_t { Glass = 0, GlassBlur = 1, GlassShade = 2, Motion = 3, Quality = 4 };

inline constexpr float SLIDER_TRACK_INSET = 8;
inline constexpr int SLIDER_KEY_STEP = 5;

// A slider being dragged: where its bar lies in the window (logical px) and what it edits.
struct SliderDrag {
  float track_left = 0;
  SliderKind kind = SliderKind::Glass;
  float track_width = 1;
  bool operator==(const SliderDrag&) const = default;
};

// The slider canvas's left x and width from its last layout, shared by the canvas and the
// press handler of one row.
struct TrackSpan {
  float x = 0;
  float width = 1;
};
using TrackSpanCell = std::shared_ptr<TrackSpan>;

// The value a slider shows (0..100; the effective blur for GlassBlur).
std::uint8_t slider_value(const Panel& panel, SliderKind kind);
// The lowest value the slider takes: 1 for Quality, else 0.
std::uint8_t slider_minimum(SliderKind kind);
// The value under window x: the bar's share, rounded half away from zero, within 0..100.
std::uint8_t value_at(const SliderDrag& drag, float x);

// Writes the value into the settings and the matching palette factor, without saving.
void apply_slider_value(Panel& panel, SliderKind kind, std::uint8_t value);

// The gesture: a press starts a drag and previews, moves preview, the release (or a move with
// the button up) ends the drag and saves once.
void slider_press(Panel& panel, TrackSpan span, SliderKind kind, float x);
void slider_move(Panel& panel, float x, bool left_held);
void slider_release(Panel& panel, float x);
// "left" and "right" step by SLIDER_KEY_STEP and save; returns whether the key was used.
bool slider_key(Panel& panel, SliderKind kind, std::string_view key);
// An accessibility set-value request; non-finite numbers change nothing.
void set_slider_value(Panel& panel, SliderKind kind, double number);

}  // namespace nesk::studio::panel
