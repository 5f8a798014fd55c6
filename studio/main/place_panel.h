#pragma once

#include <windows.h>

#include <optional>

#include "core/document/geometry.h"
#include "ui/win32/monitors.h"

namespace nesk::studio {

// The panel's size and its gap to the icon, in logical pixels (at 96 DPI).
inline constexpr int PANEL_WIDTH = 365;
inline constexpr int PANEL_HEIGHT = 436;
inline constexpr int PANEL_GAP = 8;

// Where the panel anchors: the resident's notification icon, else the cursor. A seam so that
// tests place icons and cursors where they like.
struct PanelAnchors {
  // The cursor position; none when it cannot be read.
  std::optional<POINT> cursor;
  // The resident's icon rectangle, when there is one.
  std::optional<RECT> tray_icon;
};

// The cursor and the resident's icon as they are now.
PanelAnchors current_panel_anchors();

// The panel's rectangle in physical pixels: its size scaled to the anchor monitor's DPI and
// kept to the work area, the gap above the icon (or below it when it does not fit above),
// centred on it. A monitor whose work area cannot be read counts as the primary one's.
core::IntRect place_panel(const PanelAnchors& anchors, const ui::win32::Monitors& monitors);

}  // namespace nesk::studio
