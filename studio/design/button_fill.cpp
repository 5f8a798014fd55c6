/*
 * Works out a button's fill colours and drives the hover fade between them. button_fill reads the
 * current fade progress from the HoverTransitions global and paints the premultiplied mix of the
 * rest and hover colours. It adds the pressed colour and installs a hover listener that records
 * each hover change and asks for redraws while the fade runs.
 */
#include "studio/design/button_fill.h"

#include "studio/design/interaction_styles.h"
#include "ui/motion/hover_transitions.h"

namespace nesk::studio::design {

FillColours fill_colours(const Palette& p, bool accent) {
  if (accent) {
    return p.dark ? FillColours{p.accent.opacity(0.25f), p.accent.opacity(0.32f), p.accent.opacity(0.38f)}
                  : FillColours{p.accent.opacity(0.23f), p.accent.opacity(0.31f), p.accent.opacity(0.38f)};
  }
  // The plain rest colour is the text colour at zero opacity, so an idle plain button shows no
  // fill.
  return FillColours{p.text.opacity(0), p.text.opacity(p.dark ? 0.085f : 0.055f), p.text.opacity(0.12f)};
}

ui::Hsla mix_premultiplied(const ui::Hsla& from, const ui::Hsla& to, float progress) {
  // Written as a negated comparison so that a NaN progress also returns from.
  if (!(progress > 0)) return from;
  if (progress >= 1) return to;
  const ui::Rgba a = ui::to_rgba(from), b = ui::to_rgba(to);
  const auto lerp = [progress](float x, float y) { return x + (y - x) * progress; };
  const float alpha = lerp(a.a, b.a);
  // Dividing by an alpha this small would blow the channels up, so a fully transparent colour is
  // returned.
  if (alpha <= 1.0f / 8388608.0f) return ui::Hsla{};  // 2^-23: transparent
  // E.g. transparent black to opaque white at 0.5: alpha 0.5, red (0 + 0.5) / 0.5 = 1, so the mix
  // stays white instead of passing through grey.
  const ui::Rgba mixed{lerp(a.r * a.a, b.r * b.a) / alpha, lerp(a.g * a.a, b.g * b.a) / alpha,
                       lerp(a.b * a.a, b.b * b.a) / alpha, alpha};
  return ui::to_hsla(mixed);
}

ui::Element button_fill(ui::RenderContext& cx, const ui::ElementId& id, const Palette& palette, bool accent,
                        ui::Element element) {
  const ui::HoverKey key{id.text(), palette.view_id};
  const FillColours colours = fill_colours(palette, accent);
  const auto* fades = cx.globals().get<ui::HoverTransitions>();
  // Without the global store, the button shows its rest colour.
  const float progress = fades != nullptr ? fades->progress(key, cx.now()) : 0.0f;
  element = std::move(element).bg(mix_premultiplied(colours.rest, colours.hover, progress));
  element = pressed_background(std::move(element), colours.pressed);
  return std::move(element).on_hover([key, view = palette.view_id, motion = palette.motion](bool hovered,
                                                                                          ui::EventContext& event) {
    if (!event.has_window()) return;
    ui::WindowAccess& window = event.window();
    // A motion setting of 0 jumps straight to the end state and needs one frame; otherwise the
    // view is redrawn for the HOVER_FADE span.
    const bool at_once = motion == 0;
    window.globals().update<ui::HoverTransitions>(
        [&](ui::HoverTransitions& store) { store.set_hovered(key, hovered, window.now(), at_once); });
    if (at_once) {
      window.request_frame();
    } else {
      window.redraw_for(view, HOVER_FADE);
    }
  });
}

}  // namespace nesk::studio::design
