#pragma once

#include <windows.h>

#include "core/error.h"
#include "studio/shortcut/panel_window_system.h"
#include "studio/shortcut/shortcut_cell.h"

namespace nesk::studio::shortcut {

inline constexpr UINT_PTR PANEL_SUBCLASS_ID = 1;

// Hooks the panel window (null when it has none): light dismiss, settings requests from the
// resident and shortcut recording. The subclass holds its own reference to the cell until the
// window is destroyed. Nothing stays attached on failure. `system` must outlive the window.
core::Result<ShortcutField> attach_shortcut_field(HWND window,
                                                  const PanelWindowSystem& system = system_panel_window());

// The subclass procedure; `cell` is the subclass's std::shared_ptr<ShortcutCell>, on the heap.
LRESULT CALLBACK panel_subclass_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                     DWORD_PTR cell);

}  // namespace nesk::studio::shortcut
