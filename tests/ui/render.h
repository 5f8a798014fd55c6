/*
 * Helpers shared by the UI tests. render lays out and paints an Element into a Frame in a 400 by
 * 300 window, using a fake text measurer, a default text style and optional interaction state.
 * down, up and move build PointerEvents at a point.
 */
#pragma once

#include "fake_text_measurer.h"
#include "ui/paint/frame.h"

namespace nesk::ui::testing {

// The text style that elements inherit when they set none: Manrope 14 at weight 400, black,
// wrapping.
inline ResolvedText window_text() { return {Font{"Manrope", 14, 400}, rgb(0x000000), TextWrap::Wrap}; }

// A frame rendered with the fake measurer in a 400 by 300 window.
inline Frame render(Element root, const InteractionState& state = {}, Size window = {400, 300}) {
  FakeTextMeasurer measurer;
  return render_frame(std::move(root), state, window, measurer, window_text());
}

inline PointerEvent pointer_event(PointerKind kind, float x, float y, MouseButton button) {
  PointerEvent e;
  e.kind = kind;
  e.position = {x, y};
  e.button = button;
  return e;
}
inline PointerEvent down(float x, float y, MouseButton b = MouseButton::Left) {
  return pointer_event(PointerKind::Down, x, y, b);
}
inline PointerEvent up(float x, float y, MouseButton b = MouseButton::Left) {
  return pointer_event(PointerKind::Up, x, y, b);
}
// A move always carries Left as its button.
inline PointerEvent move(float x, float y) { return pointer_event(PointerKind::Move, x, y, MouseButton::Left); }

}  // namespace nesk::ui::testing
