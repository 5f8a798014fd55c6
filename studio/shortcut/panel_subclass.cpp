/*
 * Subclasses the panel window for three jobs. It closes the panel when activation moves to a
 * window that does not keep it open. It turns the resident's settings message into a wake-up
 * signal. While a recording is pending, it turns key messages into a recorded pair or a
 * cancellation. The subclass data is a heap shared_ptr to the ShortcutCell, which keeps the cell
 * alive until WM_NCDESTROY removes the subclass and deletes it.
 */
#include "studio/shortcut/panel_subclass.h"

#include <commctrl.h>

#include "core/protocol.h"
#include "studio/shortcut/light_dismiss.h"
#include "studio/shortcut/recording_keys.h"

namespace nesk::studio::shortcut {
namespace {

using CellLink = std::shared_ptr<ShortcutCell>;

void dismiss(HWND window) {
  SetPropW(window, core::CLOSING_PROPERTY, reinterpret_cast<HANDLE>(1));
  // Posted rather than sent, so the close runs after the current activation message has been
  // handled; the property is set before the close is queued.
  PostMessageW(window, WM_CLOSE, 0, 0);
}

// Messages that matter only while a recording is in progress; true when handled and not passed on.
bool handle_recording(HWND window, ShortcutCell& cell, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case core::MSG_RECORDING_HOTKEY:
      if (const auto pair = forwarded_hotkey(wparam, lparam, cell.registered_hotkey)) {
        finish_recording(window, cell, pair);
      }
      // A forwarded pair that does not match is still swallowed, and the recording goes on.
      return true;
    case WM_KILLFOCUS:
    case WM_CANCELMODE:
      finish_recording(window, cell, std::nullopt);
      // Returns false so the default procedure still handles the focus loss.
      return false;
    default:
      break;
  }
  const RecordingKey key = recording_key(message, wparam, held_modifiers(*cell.system));
  switch (key.action) {
    case RecordingKeyAction::NotAKey:
      return false;
    case RecordingKeyAction::Swallow:
      return true;
    case RecordingKeyAction::Cancel:
      finish_recording(window, cell, std::nullopt);
      return true;
    case RecordingKeyAction::Record:
      finish_recording(window, cell, key.recorded);
      return true;
  }
  return false;
}

}  // namespace

core::Result<ShortcutField> attach_shortcut_field(HWND window, const PanelWindowSystem& system) {
  const core::Error refused{"Could not attach the shortcut field", {}};
  if (!window) return refused;
  auto [sender, receiver] = ui::make_signal_channel();
  auto cell = std::make_shared<ShortcutCell>(std::move(sender), system);
  auto* link = new CellLink(cell);
  if (!SetWindowSubclass(window, panel_subclass_proc, PANEL_SUBCLASS_ID, reinterpret_cast<DWORD_PTR>(link))) {
    // The subclass never took the link, so it is freed here; the cell then goes with the local
    // shared_ptr.
    delete link;
    return refused;
  }
  return ShortcutField{std::move(cell), window, std::move(receiver)};
}

LRESULT CALLBACK panel_subclass_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                                     DWORD_PTR cell_data) {
  auto* link = reinterpret_cast<CellLink*>(cell_data);
  ShortcutCell& cell = **link;
  switch (message) {
    case WM_ACTIVATE:
      if (LOWORD(wparam) == WA_INACTIVE && !panel_stays_open(reinterpret_cast<HWND>(lparam), *cell.system)) {
        dismiss(window);
      }
      break;
    case core::MSG_SETTINGS:
      cell.wake_sender.signal();
      return 1;
    case WM_NCDESTROY:
      finish_recording(window, cell, std::nullopt);
      RemoveWindowSubclass(window, panel_subclass_proc, id);
      delete link;
      return DefSubclassProc(window, message, wparam, lparam);
    default:
      if (cell.pending_recording && handle_recording(window, cell, message, wparam, lparam)) return 0;
      break;
  }
  return DefSubclassProc(window, message, wparam, lparam);
}

}  // namespace nesk::studio::shortcut
