/*
 * Builds the panel window's element tree each frame. page_element picks what fills the body: the
 * folder picker when one is open, else the home page, the settings index or a section.
 * render_panel fades that page in under a key tied to the page, then adds the root's key and
 * pointer handlers and the status line. Each handler makes its change through try_act, whose
 * callback returns whether the panel changed; apply_key then turns a key's outcome into a focus
 * move or a stopped event on the event context. Pages drawn by other pieces come from PageViews
 * callbacks and fall back to an empty div when unset.
 */
#include "studio/panel/panel_view.h"

#include "studio/panel/settings_view/rows.h"
#include "studio/panel/settings_view/sections.h"
#include "studio/panel/settings_view/settings_index.h"

namespace nesk::studio::panel {
namespace {

ui::Element page_element(ui::RenderContext& cx, const Panel& panel, const PanelAct& act, const design::BackdropCell& backdrop,
                         const PageViews& pages) {
  // An open folder picker takes precedence over panel.page, which is left as it is while the
  // picker shows.
  if (panel.folder_picker) return pages.folder_picker ? pages.folder_picker(cx) : ui::div();
  switch (panel.page.kind) {
    case PanelPage::Kind::Home: return pages.home ? pages.home(cx) : ui::div();
    case PanelPage::Kind::SettingsIndex: return render_settings_index(cx, panel, act);
    case PanelPage::Kind::Section: return render_section(cx, panel, panel.page.section, act, backdrop);
  }
  // Reached only for a kind value outside the listed enumerators; an empty div keeps the frame
  // drawable.
  return ui::div();
}

// The focus move and the stop are independent, so one outcome can both move focus and stop the
// key.
void apply_key(const KeyOutcome& outcome, ui::EventContext& c) {
  if (outcome.focus == KeyOutcome::Focus::Next) c.focus_next();
  if (outcome.focus == KeyOutcome::Focus::Previous) c.focus_previous();
  if (outcome.stop) c.stop_propagation();
}

}  // namespace

ui::Element fade_in(ui::Element element, float progress) { return std::move(element).opacity(progress); }

ui::Element render_panel(ui::RenderContext& cx, const Panel& panel, const ui::FocusHandle& focus, const PanelAct& act,
                         const PanelTry& try_act, const design::BackdropCell& backdrop, const PageViews& pages) {
  const design::Palette& palette = panel.palette;
  ui::Element page = page_element(cx, panel, act, backdrop, pages);
  // With motion at zero or below, the page shows at full opacity and no animation is sampled.
  if (palette.motion > 0) {
    // The key differs whenever the page or the picker's presence changes, giving a different
    // animation id and so a separate fade sample for each page change.
    const std::uint64_t key = page_key(panel.page, panel.folder_picker.has_value());
    const ui::AnimationSample fade =
        cx.animation(ui::ElementId("panel-page", key).text(), ui::Animation{PAGE_FADE_DURATION, PAGE_FADE_EASING});
    page = fade_in(std::move(page), fade.eased);
  }
  // Typing into a field below the root changes nothing here: only a key the panel acted on
  // (a stopped key, a focus move, Enter on the picker) draws it again.
  const auto key_handler = [try_act](auto decide) {
    // decide runs inside try_act on the live panel; outcome is captured by reference so its focus
    // and stop effects can be applied afterwards on the event context.
    return [try_act, decide](const ui::KeyDownEvent& k, ui::EventContext& c) {
      KeyOutcome outcome;
      try_act([&](Panel& p) {
        // Read before decide runs, so Enter on the picker counts as a change whatever decide does
        // to the picker or the recording state.
        const bool navigates = k.key == "enter" && p.folder_picker && !p.recording;
        outcome = decide(p, k);
        // This value tells try_act whether the panel changed; a key that neither navigates, stops
        // nor moves focus reports false.
        return navigates || outcome.stop || outcome.focus != KeyOutcome::Focus::Stay;
      });
      apply_key(outcome, c);
    };
  };
  // Shared by two mouse-up handlers, one bubbling over the root and one capturing outside it, so a
  // drag released beyond the panel root still ends.
  const auto release = [try_act](const ui::PointerEvent& e, ui::EventContext&) {
    try_act([&](Panel& p) {
      // Without a slider drag a release reports no change.
      if (!p.slider_drag) return false;
      slider_release(p, e.position.x);
      return true;
    });
  };
  // The page sits in a child with zero basis and zero minimum height, so it takes the remaining
  // height and can shrink below its content, leaving the status line its own space.
  ui::Element root =
      ui::div()
          .id("panel")
          .size_full()
          .flex_col()
          .bg(palette.background)
          .font_family("Manrope")
          .text_colour(palette.text)
          .track_focus(focus)
          .on_key_down(ui::Phase::Capture,
                       key_handler([](Panel& p, const ui::KeyDownEvent& k) { return panel_escape(p, k.key); }))
          .on_key_down(ui::Phase::Bubble, key_handler([](Panel& p, const ui::KeyDownEvent& k) {
                         return panel_key_down(p, k.key, k.modifiers.shift);
                       }))
          .on_mouse_move(ui::Phase::Bubble, ui::Reach::Over,
                         [try_act](const ui::PointerEvent& e, ui::EventContext&) {
                           try_act([&](Panel& p) {
                             if (!p.slider_drag) return false;
                             slider_move(p, e.position.x, e.left_held);
                             return true;
                           });
                         })
          .on_mouse_up(ui::MouseButton::Left, ui::Phase::Bubble, ui::Reach::Over, release)
          .on_mouse_up(ui::MouseButton::Left, ui::Phase::Capture, ui::Reach::Outside, release)
          .child(ui::div().grow(1).shrink(1).basis(ui::px(0)).min_h(ui::px(0)).child(std::move(page)));
  // The status line is added only while the status is set, after the page so it sits beneath it.
  if (panel.status) {
    root = std::move(root).child(
        ui::div().id("status").shrink(0).padding(ui::Edges{7, 16, 7, 16}).text_size(12).bg(palette.accent_soft).child(*panel.status.text()));
  }
  return root;
}

}  // namespace nesk::studio::panel
