/*
 * Tests the panel's slider helpers. slider_press turns a pointer x over a TrackSpan into a 0–100
 * value and starts a drag. slider_move and slider_release preview values and then save once.
 * slider_key steps the value by five, and set_slider_value takes a number from accessibility. Each
 * case builds a fresh Panel over a RecordingPanelHost, whose saved list and call log show whether
 * settings were persisted or the palette was resolved again. The expected numbers assume the track
 * is inset 8 px from each side of the span.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "recording_panel_host.h"
#include "studio/panel/setting_change.h"

namespace nesk::studio::panel {
namespace {

// Turns auto_updates off and opens the Appearance page before clearing host.calls, so a test's
// call counts hold only the effects of its own gestures.
Panel make_panel(RecordingPanelHost& host) {
  PanelStart start;
  start.settings = core::default_settings();
  start.settings.auto_updates = false;
  Panel panel(std::move(start), host);
  panel.page = PanelPage::of(SettingsSection::Appearance);
  host.calls.clear();
  return panel;
}

TEST(SliderArithmetic, ValueUnderThePointer) {
  struct Case {
    TrackSpan span;
    float x;
    std::uint8_t value;
  };
  // A 116 px canvas at x 100: the bar runs from 108 to 208.
  const Case cases[] = {
      {{100, 116}, 108, 0},   {{100, 116}, 208, 100}, {{100, 116}, 158, 50},  {{100, 116}, 50, 0},
      {{100, 116}, 400, 100}, {{100, 116}, 132.6f, 25}, {{100, 116}, 132.4f, 24}, {{100, 116}, 108.6f, 1},
      {{100, 10}, 108, 0},    {{100, 10}, 109, 100},   // narrower than 16 px: a bar of width 1
  };
  // Span {100, 116} gives a track from 108 that is 100 wide. x 132.6 gives 24.6, which rounds to
  // 25, while 132.4 gives 24, so the value is rounded rather than truncated. x 50 clamps to 0 and
  // x 400 to 100. Span width 10 floors the track to 1, so x 109 maps to 100.
  for (const Case& c : cases) {
    RecordingPanelHost host;
    Panel panel = make_panel(host);
    slider_press(panel, c.span, SliderKind::GlassShade, c.x);
    EXPECT_EQ(panel.settings.glass_shade, c.value) << c.span.x << "+" << c.span.width << " at " << c.x;
    ASSERT_TRUE(panel.slider_drag);
    // The drag keeps the track geometry, so later moves map x the same way as the press.
    EXPECT_EQ(panel.slider_drag->track_left, c.span.x + 8);
    // The width is floored at 1, so a span narrower than 16 px never divides by zero.
    EXPECT_EQ(panel.slider_drag->track_width, std::max(c.span.width - 16, 1.0f));
    // A press only previews and persists nothing.
    EXPECT_TRUE(host.saved.empty());
  }
}

// Each kind writes its own setting and at most one palette factor, which is the setting over 100.
// The factor is 0 when the host reports transparency off (for Glass) or animations off (for
// Motion). Quality has a minimum of 1 (x 0 gives 1) and no palette field.
TEST(SliderArithmetic, EachKindWritesItsSettingAndFactor) {
  struct Case {
    SliderKind kind;
    bool transparency, animations;
    float x;
    std::uint8_t setting;
    float factor;
  };
  const Case cases[] = {
      {SliderKind::Glass, true, true, 158, 50, 0.5f},      {SliderKind::Glass, false, true, 158, 50, 0},
      {SliderKind::GlassBlur, true, true, 128, 20, 0.2f},  {SliderKind::GlassShade, true, true, 208, 100, 1},
      {SliderKind::Motion, true, true, 118, 10, 0.1f},     {SliderKind::Motion, true, false, 118, 10, 0},
      {SliderKind::Quality, true, true, 0, 1, 0},          {SliderKind::Quality, true, true, 198, 90, 0},
  };
  for (const Case& c : cases) {
    RecordingPanelHost host;
    host.transparency = c.transparency;
    host.animations = c.animations;
    Panel panel = make_panel(host);
    // Snapshot, so every palette field other than the one for this kind must stay as it was.
    const design::Palette before = panel.palette;
    slider_press(panel, {100, 116}, c.kind, c.x);
    EXPECT_EQ(slider_value(panel, c.kind), c.setting) << static_cast<int>(c.kind);
    design::Palette expected = before;
    switch (c.kind) {
      case SliderKind::Glass: expected.glass = c.factor; break;
      case SliderKind::GlassBlur: expected.glass_blur = c.factor; break;
      case SliderKind::GlassShade: expected.glass_shade = c.factor; break;
      case SliderKind::Motion: expected.motion = c.factor; break;
      case SliderKind::Quality: break;
    }
    EXPECT_EQ(panel.palette, expected) << static_cast<int>(c.kind);
    // The palette is written in place, so no "palette" call reaches the host.
    EXPECT_EQ(host.count("palette"), 0) << "written in place, not resolved again";
  }
}

// Press at 120 gives 12, and the moves give 42 and then 62, without any save. The release at 180
// applies 72, and the only save carries it.
TEST(SliderGesture, DragPreviewsAndSavesOnceAtTheEnd) {
  RecordingPanelHost host;
  Panel panel = make_panel(host);
  slider_press(panel, {100, 116}, SliderKind::Glass, 120);
  slider_move(panel, 150, true);
  slider_move(panel, 170, true);
  EXPECT_EQ(panel.settings.glass, 62);
  EXPECT_TRUE(host.saved.empty());
  slider_release(panel, 180);
  EXPECT_FALSE(panel.slider_drag);
  ASSERT_EQ(host.saved.size(), 1u);
  EXPECT_EQ(host.saved[0].glass, 72);
  // Without a drag, moves and releases do nothing.
  slider_move(panel, 120, true);
  // With slider_drag cleared by the release, these calls change nothing and save nothing.
  slider_release(panel, 120);
  EXPECT_EQ(panel.settings.glass, 72);
  EXPECT_EQ(host.saved.size(), 1u);
}

// Press at 158 sets 50. A move with the button up ends the drag without applying its own x (200
// would give 92), so the save carries 50.
TEST(SliderGesture, AMoveWithTheButtonUpEndsTheDragWithTheLastValue) {
  RecordingPanelHost host;
  Panel panel = make_panel(host);
  slider_press(panel, {100, 116}, SliderKind::Motion, 158);
  slider_move(panel, 200, false);
  EXPECT_FALSE(panel.slider_drag);
  ASSERT_EQ(host.saved.size(), 1u);
  EXPECT_EQ(host.saved[0].motion, 50);
}

// A failed save puts the error text in panel.status but keeps the new value. The next successful
// save clears status. Press and release at 168 give 60.
TEST(SliderGesture, ASuccessfulSaveClearsAnEarlierError) {
  RecordingPanelHost host;
  Panel panel = make_panel(host);
  host.save_error = core::Error{"Disk full", {}};
  slider_press(panel, {100, 116}, SliderKind::Glass, 158);
  slider_release(panel, 158);
  EXPECT_EQ(panel.status, "Disk full");
  EXPECT_EQ(panel.settings.glass, 50);  // kept, not put back
  host.save_error.reset();
  slider_press(panel, {100, 116}, SliderKind::Glass, 168);
  slider_release(panel, 168);
  EXPECT_FALSE(panel.status);
  EXPECT_EQ(host.saved.back().glass, 60);
}

// Arrow keys step by 5 and are clamped to the kind's range: 98 + 5 stops at 100, and Quality at 3
// - 5 stops at its minimum of 1. Keys that are not handled return false and neither change nor
// save anything. A key never starts a drag.
TEST(SliderKeys, StepByFiveWithinRangeAndSaveEachPress) {
  struct Case {
    SliderKind kind;
    std::uint8_t start;
    const char* key;
    bool used;
    std::uint8_t after;
  };
  const Case cases[] = {
      {SliderKind::Glass, 50, "right", true, 55},   {SliderKind::Glass, 50, "left", true, 45},
      {SliderKind::Glass, 0, "left", true, 0},      {SliderKind::Glass, 100, "right", true, 100},
      {SliderKind::Glass, 98, "right", true, 100},  {SliderKind::Quality, 3, "left", true, 1},
      {SliderKind::Motion, 50, "up", false, 50},    {SliderKind::GlassShade, 50, "home", false, 50},
  };
  for (const Case& c : cases) {
    RecordingPanelHost host;
    Panel panel = make_panel(host);
    // Sets the starting value directly, so only the key press can cause a save.
    apply_slider_value(panel, c.kind, c.start);
    EXPECT_EQ(slider_key(panel, c.kind, c.key), c.used) << c.key;
    EXPECT_EQ(slider_value(panel, c.kind), c.after) << c.key;
    EXPECT_EQ(host.saved.size(), c.used ? 1u : 0u) << c.key;
    EXPECT_FALSE(panel.slider_drag);
  }
}

// With glass_blur unset, the step starts from core::effective_glass_blur of the current settings,
// and the result is stored as an explicit value.
TEST(SliderKeys, AnAbsentBlurStartsFromTheDerivedValue) {
  RecordingPanelHost host;
  Panel panel = make_panel(host);
  panel.settings.glass_blur.reset();
  panel.settings.glass = 75;
  const std::uint8_t derived = core::effective_glass_blur(panel.settings);
  EXPECT_TRUE(slider_key(panel, SliderKind::GlassBlur, "right"));
  EXPECT_EQ(panel.settings.glass_blur, std::optional<std::uint8_t>(derived + 5));
}

// Finite numbers are rounded (42.5 gives 43) and clamped to the kind's range (-3 gives 0, 250
// gives 100, 0 gives 1 for Quality), then saved. NaN and infinity leave the value unchanged and
// save nothing.
TEST(SliderAccessibility, SetValueRoundsAndClampsFiniteNumbers) {
  struct Case {
    SliderKind kind;
    double number;
    std::optional<std::uint8_t> after;  // absent: nothing happens
  };
  const Case cases[] = {
      {SliderKind::Glass, 42.5, 43},
      {SliderKind::Glass, -3, 0},
      {SliderKind::Glass, 250, 100},
      {SliderKind::Quality, 0, 1},
      {SliderKind::Glass, std::nan(""), std::nullopt},
      {SliderKind::Glass, std::numeric_limits<double>::infinity(), std::nullopt},
  };
  for (const Case& c : cases) {
    RecordingPanelHost host;
    Panel panel = make_panel(host);
    const std::uint8_t before = slider_value(panel, c.kind);
    set_slider_value(panel, c.kind, c.number);
    // When after is absent, the value must equal the one read before the call.
    EXPECT_EQ(slider_value(panel, c.kind), c.after.value_or(before)) << c.number;
    EXPECT_EQ(host.saved.size(), c.after ? 1u : 0u) << c.number;
  }
}

}  // namespace
}  // namespace nesk::studio::panel
