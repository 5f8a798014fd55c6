#pragma once

#include "studio/editor/editor.h"

namespace nesk::studio::editor {

// Where the toolbar rests this frame, from the anchor, the monitor under it and the stage.
// Lengths in logical pixels unless named physical.
struct ToolbarGeometry {
  float scale = 1;
  float available_width = 180;
  bool two_rows = false;
  float width = 0;   // target width W
  float height = 54;
  float top = 4;
  float centre = 0;  // physical
  float left_t = 0;  // physical, resting rectangle
  float top_t = 0;   // physical
  float left = 0;    // left_t / scale
  float rest_width = 0;
  float rest_height = 0;
  // The monitor under the anchor (the whole desktop when none is), in window coordinates.
  float monitor_left = 0;
  float monitor_bottom = 0;
};

ToolbarGeometry toolbar_geometry(const Editor& editor, float scale);

}  // namespace nesk::studio::editor
