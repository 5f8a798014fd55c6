#pragma once

#include "studio/design/capsule.h"
#include "studio/panel/panel_act.h"
#include "studio/panel/panel_pages.h"
#include "ui/element/element.h"
#include "ui/input/focus_handle.h"
#include "ui/motion/cubic_bezier.h"
#include "ui/view/render_context.h"

namespace nesk::studio::panel {

inline constexpr ui::Duration PAGE_FADE_DURATION = std::chrono::milliseconds(150);
inline constexpr ui::CubicBezier PAGE_FADE_EASING{0.25f, 0.1f, 0.25f, 1.0f};

// The element at the given opacity (the page fade's step).
ui::Element fade_in(ui::Element element, float progress);

// The whole panel window: the page on view (faded in when it changes and motion is on), the
// status line under it, and the root's key and slider handlers. `focus` is the panel's focus
// target; pointer moves and releases go through `try_act`, since without a slider drag they
// change nothing; `backdrop` is the glass preview's material; `pages` draws the pages of other pieces.
ui::Element render_panel(ui::RenderContext& cx, const Panel& panel, const ui::FocusHandle& focus, const PanelAct& act,
                         const PanelTry& try_act, const design::BackdropCell& backdrop, const PageViews& pages);

}  // namespace nesk::studio::panel
