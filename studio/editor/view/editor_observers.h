#pragma once

#include <cstdint>
#include <functional>

#include "studio/design/palette.h"
#include "studio/editor/editor.h"
#include "ui/view/globals.h"
#include "ui/view/subscription.h"
#include "ui/view/window_lifecycle.h"

namespace nesk::studio::editor {

// Runs a change on the editor, if it still exists; the change answers whether to render again.
using EditorUpdate = std::function<void(const std::function<bool(Editor&)>& change)>;

// What the editor observes for its lifetime; dropping it ends the observation.
struct EditorObservers {
  ui::Subscription accent;
  ui::Subscription appearance;
  ui::Subscription activation;
};

// The Windows accent in `globals` and the window's appearance rebuild the palette of the view
// `view_id` when the settings follow them (the accent, the system theme); the window losing
// activation cancels a running gesture.
EditorObservers observe_editor_surroundings(ui::Globals& globals, ui::WindowLifecycle& window, EditorUpdate update,
                                            std::uint64_t view_id,
                                            const design::WindowsLook& look = design::system_look());

}  // namespace nesk::studio::editor
