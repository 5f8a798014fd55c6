/*
 * Appends the capture window's layers to root, all placed by one toolbar_geometry computed at the
 * context's scale. The toolbar is always added; the size label, the bar and the status line are
 * skipped when their builders return nothing.
 */
#include "studio/editor/view/editor_layers.h"

#include "studio/editor/view/editor_toolbar.h"
#include "studio/editor/view/toolbar_geometry.h"

namespace nesk::studio::editor {

ui::Element with_editor_layers(ui::Element root, Editor& e, WindowEditorHost& host, design::BackdropCell backdrop,
                               ui::RenderContext& cx, const EditorAct& act) {
  const float s = cx.scale();
  const ToolbarGeometry g = toolbar_geometry(e, s);
  if (auto label = size_label(e, s)) root = std::move(root).child(std::move(*label));
  root = std::move(root).child(editor_toolbar(e, g, backdrop, cx, act));
  if (auto bar = editor_bar(e, g, host, backdrop, cx, act)) root = std::move(root).child(std::move(*bar));
  if (auto status = status_line(e, g)) root = std::move(root).child(std::move(*status));
  return root;
}

}  // namespace nesk::studio::editor
