#pragma once

#include "studio/design/capsule.h"
#include "studio/editor/editor.h"
#include "studio/editor/view/editor_panels.h"
#include "studio/editor/view/window_host.h"
#include "ui/view/render_context.h"

namespace nesk::studio::editor {

// What the capture window lays over its canvas, appended to `root` in paint order: the size
// label, the toolbar, the text bar or the tool options, the status line. Placed by this frame's
// toolbar geometry at the context's scale.
ui::Element with_editor_layers(ui::Element root, Editor& editor, WindowEditorHost& host, design::BackdropCell backdrop,
                               ui::RenderContext& cx, const EditorAct& act);

}  // namespace nesk::studio::editor
