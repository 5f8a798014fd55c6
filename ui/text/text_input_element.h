#pragma once

#include "ui/base/appearance.h"
#include "ui/element/element.h"
#include "ui/view/render_context.h"
#include "ui/text/text_input.h"
#include "ui/view/view.h"

namespace nesk::ui {

// The field's element for this frame: a tab stop that edits `input` with the keys it knows,
// characters, the clipboard keys and the pointer, and lets the rest (Enter, Escape, Tab) bubble
// on to the caller's listeners. Edits notify the input's view, so the window showing it must
// watch that view. While focused it asks for a frame at each blink of the caret. The caller sizes it
// and gives it an id like any element.
Element text_input(const View<TextInput>& input, RenderContext& context, Appearance appearance);

}  // namespace nesk::ui
