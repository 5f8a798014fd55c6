#pragma once

#include "ui/base/color.h"
#include "ui/paint/display_list.h"
#include "ui/svg/svg_icon.h"

namespace nesk::ui {

// Adds the icon's shapes to the list as path commands, its view box fitted into `bounds`
// (uniformly scaled and centred) and current-colour paint replaced by `tint`. Stroke widths
// scale with the icon. Path commands join and cap round, which is what icons ask for.
void paint_icon(const SvgIcon& icon, const Rect& bounds, Hsla tint, DisplayList& list);

}  // namespace nesk::ui
