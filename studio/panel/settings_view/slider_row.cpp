/*
 * Builds a settings row with a percentage slider: a track that paints itself from the current
 * value, an accent focus ring, and the value as text. The value is read with slider_value when the
 * row is built. After layout, the track's canvas stores its x and width in a shared TrackSpan. A
 * mouse press passes that span and the pointer's x to slider_press. Keys go through slider_key,
 * and values set by assistive tools go through set_slider_value.
 */
#include "studio/panel/settings_view/slider_row.h"

#include <algorithm>

#include "studio/design/interaction_styles.h"
#include "studio/panel/settings_view/rows.h"

namespace nesk::studio::panel {

// The bar is the box less SLIDER_TRACK_INSET on each side, at least 1 px wide, and the fill is
// value/100 of it, so value must stay within 0–100. For example, a 124 px box with inset i gives a
// bar of 124 − 2i, and value 50 fills half of it. The shapes are pushed as track, fill, shadow,
// then knob, so the knob is drawn over the fill.
void paint_slider(ui::Hsla border, ui::Hsla accent, std::uint8_t value, const ui::Rect& b, ui::DisplayList& list) {
  const float cy = b.y + b.height / 2;
  const float bar = std::max(b.width - 2 * SLIDER_TRACK_INSET, 1.0f);
  const float fill = static_cast<float>(value) * bar / 100.0f;
  const float left = b.x + SLIDER_TRACK_INSET;
  list.push_back(ui::QuadCommand{{left, cy - 2.5f, bar, 5}, ui::Corners::all(2.5f), border, {}, {}});
  list.push_back(ui::QuadCommand{{left, cy - 2.5f, fill, 5}, ui::Corners::all(2.5f), accent, {}, {}});
  // The 14 px knob is centred on the end of the fill, so at 0 its centre sits on the bar's left
  // end.
  const ui::Rect knob{left + fill - 7, cy - 7, 14, 14};
  list.push_back(ui::ShadowCommand{knob, ui::Corners::all(7), ui::BoxShadow{ui::rgb(0x000000).opacity(0.24f), {0, 1}, 3, 0}});
  list.push_back(ui::QuadCommand{knob, ui::Corners::all(7), ui::rgb(0xFFFFFF), {}, {}});
}

ui::Element slider_row(ui::RenderContext&, const Panel& panel, const std::string& label, const std::string& id,
                       SliderKind kind, const PanelAct& act) {
  const std::uint8_t value = slider_value(panel, kind);
  // Shared by the layout callback that writes it and the press handler that reads it. Until the
  // first layout it holds TrackSpan's default.
  const TrackSpanCell span = std::make_shared<TrackSpan>();
  const design::Palette& palette = panel.palette;
  ui::Element canvas =
      ui::div()
          .size_full()
          .on_after_layout([span](const ui::Rect& bounds, const std::vector<ui::Rect>&, ui::FrameContext&) {
            *span = TrackSpan{bounds.x, bounds.width};
          })
          .on_paint([border = palette.border, accent = palette.accent, value](const ui::Rect& bounds, ui::DisplayList& list,
                                                                              ui::FrameContext&) {
            paint_slider(border, accent, value, bounds, list);
          });
  // The track's id is {id, 1}, distinct from the row control's plain id, which is also its
  // automation id. The range runs from slider_minimum(kind) to 100 in steps of 1.
  ui::Element track =
      ui::div()
          .id({id, 1})
          .w(124)
          .h(27)
          .shrink(0)
          .tab_stop()
          .label(label)
          .automation_id(id)
          .slider(ui::SliderRange{static_cast<float>(value), static_cast<float>(slider_minimum(kind)), 100, 1},
                  [act, kind](float number) { act([kind, number](Panel& p) { set_slider_value(p, kind, number); }); })
          .cursor(ui::Cursor::Hand)
          .on_mouse_down(ui::MouseButton::Left, ui::Phase::Bubble,
                         [act, span, kind](const ui::PointerEvent& e, ui::EventContext&) {
                           // The function captures by reference, so `act` must run it before this
                           // handler returns.
                           act([&](Panel& p) { slider_press(p, *span, kind, e.position.x); });
                         })
          .on_key_down(ui::Phase::Bubble,
                       [act, kind](const ui::KeyDownEvent& k, ui::EventContext& c) {
                         bool used = false;
                         // `used` is read right after, which again needs `act` to run the function
                         // at once.
                         act([&](Panel& p) { used = slider_key(p, kind, k.key); });
                         // Keys that slider_key does not use keep bubbling up to the ancestors.
                         if (used) c.stop_propagation();
                       })
          .child(std::move(canvas));
  // A fixed 172 px width, less the 124 px track and the 6 px gap, leaves 42 px for the percentage
  // text.
  ui::Element control = ui::div()
                            .id(id)
                            .flex_row()
                            .items_center()
                            .w(172)
                            .gap(6)
                            .child(design::focus_ring(std::move(track), palette.accent))
                            .child(ui::div().text_size(12).text_colour(palette.text_muted).child(std::to_string(value) + "%"));
  return settings_row(label, std::move(control));
}

}  // namespace nesk::studio::panel
