#pragma once

#include <optional>

#include "studio/design/capsule.h"
#include "studio/editor/editor.h"
#include "studio/editor/view/toolbar_geometry.h"
#include "studio/editor/view/window_host.h"
#include "ui/view/render_context.h"

namespace nesk::studio::editor {

using EditorAct = std::function<void(std::function<void(Editor&)>)>;

// The status line's text: the last message, or the overlay's hint for the capture mode.
std::optional<std::string> status_text(const Editor& editor);
// The status line, 23 px above the bottom of the toolbar's monitor, across its available width.
std::optional<ui::Element> status_line(const Editor& editor, const ToolbarGeometry& geometry);
// The highlighted rectangle's size (and the window's title when picking windows).
std::optional<ui::Element> size_label(const Editor& editor, float scale);
// The text bar of an open entry, or the tool options while they are open.
std::optional<ui::Element> editor_bar(Editor& editor, const ToolbarGeometry& geometry, WindowEditorHost& host,
                                      design::BackdropCell backdrop, ui::RenderContext& cx, const EditorAct& act);

}  // namespace nesk::studio::editor
