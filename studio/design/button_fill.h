#pragma once

#include "studio/design/palette.h"
#include "ui/element/element.h"
#include "ui/view/render_context.h"

namespace nesk::studio::design {

// A button's fill colours for rest, hover and press.
struct FillColours {
  ui::Hsla rest;
  ui::Hsla hover;
  ui::Hsla pressed;
};

// The accent or plain fill of the palette's theme.
FillColours fill_colours(const Palette& palette, bool accent);

// Between two colours by `progress` (0..1), mixed premultiplied so that a fade from
// transparent does not pass through a dark fringe.
ui::Hsla mix_premultiplied(const ui::Hsla& from, const ui::Hsla& to, float progress);

// How long a hover fade runs, and its frame rate while it runs.
inline constexpr ui::Duration HOVER_FADE = std::chrono::milliseconds(150);

// Gives the element its fill: the rest colour faded toward the hover colour as far as the
// button's hover fade has come (kept in the application's hover-fade store under the id's text
// and the palette's view), the pressed colour while pressed, and the hover listener that drives
// the fade (replacing any the element had). `id` is the element's own id.
ui::Element button_fill(ui::RenderContext& cx, const ui::ElementId& id, const Palette& palette, bool accent,
                        ui::Element element);

}  // namespace nesk::studio::design
