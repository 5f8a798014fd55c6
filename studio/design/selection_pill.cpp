/*
 * Draws the sliding highlight behind a segmented group's selected item. After layout,
 * selection_pill stores the selected child's rect in a cell shared with the pill's canvas; at
 * paint, pill_paint steps two springs, the centre relative to the canvas and the width, toward
 * that rect, stretches and clamps the pill, and asks for another frame while either moves. The
 * springs live in the owner's PillCell so their state survives rebuilds of the element.
 */
#include "studio/design/selection_pill.h"

#include <algorithm>
#include <cmath>

namespace nesk::studio::design {

ui::Hsla pill_colour(const Palette& palette) {
  ui::Hsla colour = palette.accent;
  // Light text means a dark ground: lightness 0.26..0.43 at 62% opacity; otherwise 0.62..0.80 at
  // 54%.
  if (palette.text.l > 0.5f) {
    colour.l = std::clamp(colour.l, 0.26f, 0.43f);
    return colour.opacity(0.62f);
  }
  colour.l = std::clamp(colour.l, 0.62f, 0.80f);
  return colour.opacity(0.54f);
}

void pill_paint(const ui::Rect& bounds, const std::optional<ui::Rect>& target, std::optional<PillSprings>& springs,
                const Palette& palette, ui::DisplayList& list, ui::FrameContext& frame) {
  if (!target) return;
  const ui::Rect& t = *target;
  const float cx = t.x + 0.5f * t.width - bounds.x;
  const ui::Instant now = frame.now();
  // The first paint seeds both springs at the target, so the pill appears in place without
  // sliding.
  if (!springs) springs = PillSprings{Spring{now, cx, cx, 0}, Spring{now, t.width, t.width, 0}};
  const float m = palette.motion;
  const bool moving_centre = spring_step(springs->centre, cx, m, now);
  const bool moving_width = spring_step(springs->width, t.width, m, now);

  ui::Rect rect = t;
  if (moving_centre || moving_width) {
    const float v = springs->centre.velocity / 800;
    // Speed 800 px/s gives v 1 and stretch 0.5 × 7 × m; faster moves approach 7 × m px.
    const float stretch = (1 - 1 / (1 + v * v)) * 7 * m;
    const float w = std::clamp(springs->width.value + stretch, 0.0f, bounds.width);
    const float room = bounds.width - w;
    const float left = springs->centre.value - 0.5f * w;
    const float x = std::clamp(left, 0.0f, std::max(room, 0.0f));
    // Overflow past either edge squashes the pill by up to 5 px on that side while its other edge
    // stays put.
    const float squash = std::tanh((left - x) / 5);
    // Height shrinks by 0.24 × stretch, offset 0.12 × stretch to stay centred.
    rect = {bounds.x + x + std::max(5 * squash, 0.0f), t.y + 0.12f * stretch, std::max(w - std::fabs(5 * squash), 0.0f),
            t.height - 0.24f * stretch};
    frame.request_animation_frame();
  }
  // A corner radius of half the height gives fully rounded ends.
  list.push_back(ui::QuadCommand{rect, ui::Corners::all(rect.height / 2), pill_colour(palette), {}, {}});
}

ui::Element selection_pill(PillCell springs, std::size_t selected, const Palette& palette) {
  auto target = std::make_shared<std::optional<ui::Rect>>();
  return ui::div()
      .flex_row()
      .items_center()
      .justify_center()
      .gap(1)
      .on_after_layout([target, selected](const ui::Rect&, const std::vector<ui::Rect>& children, ui::FrameContext&) {
        // Child 0 is the pill's own canvas.
        *target = selected + 1 < children.size() ? std::optional<ui::Rect>(children[selected + 1]) : std::nullopt;
      })
      .child(ui::div().absolute().left(ui::px(0)).top(ui::px(0)).size_full().on_paint(
          [target, springs = std::move(springs), palette](const ui::Rect& bounds, ui::DisplayList& list,
                                                          ui::FrameContext& frame) {
            // A null cell paints nothing.
            if (springs) pill_paint(bounds, *target, *springs, palette, list, frame);
          }));
}

}  // namespace nesk::studio::design
