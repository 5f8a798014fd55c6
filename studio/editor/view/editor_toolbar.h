#pragma once

#include "studio/design/capsule.h"
#include "studio/editor/editor.h"
#include "studio/editor/view/toolbar_geometry.h"
#include "ui/view/render_context.h"

namespace nesk::studio::editor {

// The toolbar capsule: the mode switch in the overlay, the tools, options, actions and close
// while editing; its width animated between stages. `act` runs a change of the editor and asks
// for a frame.
ui::Element editor_toolbar(Editor& editor, const ToolbarGeometry& geometry, design::BackdropCell backdrop,
                           ui::RenderContext& cx, std::function<void(std::function<void(Editor&)>)> act);

}  // namespace nesk::studio::editor
