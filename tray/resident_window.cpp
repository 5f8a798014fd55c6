/*
 * Routes every message of the resident window to the tray's handlers. The state pointer passed at
 * creation is kept in the window's user data and read back for each message. Studios announce
 * their windows, ask for captures, panels and settings, change or query the hotkey, and hold
 * updates while a panel works. Timers drive update checks, the quit deadline and slot polling.
 * Nearly every change ends in pump_requests, which does the actual starting and closing.
 */
#include "tray/resident_window.h"

#include <cstdint>

#include "core/protocol.h"
#include "tray/hotkey.h"
#include "tray/requests.h"
#include "tray/studio_process.h"
#include "tray/tray_icon.h"
#include "tray/update_tick.h"

namespace nesk::tray {
namespace {

// Pids and hotkey values travel in the low 32 bits of message parameters; higher bits are dropped.
std::uint32_t low32(std::uintptr_t value) { return static_cast<std::uint32_t>(value & 0xFFFFFFFFu); }

void begin_quit(HWND window, ResidentState& state) {
  // Only the first quit removes the icon and hotkey and arms the deadline; later quit messages
  // just pump again.
  if (!state.quitting) {
    KillTimer(window, UPDATE_TIMER_ID);
    remove_tray_icon(window, state);
    // Studios that ignore WM_CLOSE must not keep the resident alive for ever.
    const std::uint32_t deadline = state.options ? state.options->quit_deadline_ms : 10000;
    SetTimer(window, QUIT_TIMER_ID, deadline, nullptr);
  }
  state.capture_pending = false;
  state.quitting = true;
  // Dropping all pending work keeps pump_requests on its quit branch, so nothing new is launched.
  state.pending_request.reset();
  pump_requests(window, state);
}

void on_announcement(HWND window, ResidentState& state, UINT message, WPARAM wparam, LPARAM lparam) {
  const auto studio = reinterpret_cast<HWND>(wparam);
  const std::uint32_t pid = low32(static_cast<std::uintptr_t>(lparam));
  // An announcement counts only when the window really belongs to the claimed pid.
  if (!window_owned_by(studio, pid)) return;
  // A capture studio that becomes a panel moves into the panel slot; the handle left in the old
  // panel slot is closed first, and the capture slot is emptied.
  if (message == core::MSG_PANEL_OPENED && state.capture_slot.state != SlotState::Empty && state.capture_slot.pid == pid) {
    if (state.panel_slot.process) CloseHandle(state.panel_slot.process);
    state.panel_slot = state.capture_slot;
    state.capture_slot = StudioSlot{};
    state.capture_pending = false;
  }
  StudioSlot* slot = find_slot_by_pid(state, pid);
  if (!slot) return;
  slot->hwnd = studio;
  // A close requested before the window was known is delivered now that it is.
  if (slot->state == SlotState::CloseRequested) PostMessageW(studio, WM_CLOSE, 0, 0);
  pump_requests(window, state);
}

void on_request(HWND window, ResidentState& state, UINT message) {
  if (state.update_hold) return;
  if (message == core::MSG_CAPTURE) {
    state.capture_pending = true;
  } else if (message == core::MSG_PANEL) {
    // A waiting settings request is not replaced by a panel request.
    if (state.pending_request != core::MSG_SETTINGS) state.pending_request = core::MSG_PANEL;
  } else {
    state.pending_request = core::MSG_SETTINGS;
  }
  pump_requests(window, state);
}

LRESULT begin_update_hold(ResidentState& state, std::uint32_t pid) {
  const StudioSlot& panel = state.panel_slot;
  // A hold is granted, returning 1, only to the running panel's own pid when nothing else is under
  // way: no quit, no earlier hold, and no capture studio or pending capture.
  if (state.quitting || state.update_hold || state.capture_slot.state != SlotState::Empty || state.capture_pending ||
      panel.state != SlotState::Running || panel.pid != pid) {
    return 0;
  }
  state.update_hold = true;
  return 1;
}

}  // namespace

LRESULT CALLBACK resident_wnd_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    // The state pointer is stored at the first message, so all later lookups find it.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    return DefWindowProcW(window, message, wparam, lparam);
  }
  auto* state = reinterpret_cast<ResidentState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Messages arriving before the pointer is stored get default handling.
  if (!state) return DefWindowProcW(window, message, wparam, lparam);
  // The shell broadcasts TaskbarCreated when the taskbar is re-created; the icon is added again
  // then.
  if (state->taskbar_created_msg != 0 && message == state->taskbar_created_msg) {
    refresh_tray_icon(window, *state);
    return 0;
  }
  switch (message) {
    case WM_DESTROY:
      // After a quit, begin_quit has already removed the icon and hotkey.
      if (!state->quitting) remove_tray_icon(window, *state);
      PostQuitMessage(0);
      return 0;
    case WM_CLOSE:
    case core::MSG_QUIT:
      begin_quit(window, *state);
      return 0;
    case WM_SETTINGCHANGE:
    case WM_THEMECHANGED:
      refresh_tray_icon(window, *state);
      return 0;
    case WM_TIMER:
      if (wparam == UPDATE_TIMER_ID) {
        on_update_tick(window, *state);
      } else if (wparam == QUIT_TIMER_ID) {
        // Deadline reached: the window is destroyed even if studios are still running.
        if (state->quitting) DestroyWindow(window);
      } else if (wparam == SLOT_POLL_TIMER_ID) {
        poll_slots(window, *state);
      } else {
        return DefWindowProcW(window, message, wparam, lparam);
      }
      return 0;
    case WM_HOTKEY:
      on_hotkey(window, *state, wparam);
      return 0;
    case core::MSG_TRAY_CALLBACK:
      // The low word of lparam holds the event under both icon versions.
      if (is_tray_click(state->icon_version4, LOWORD(lparam))) on_tray_click(window, *state);
      return 0;
    case core::MSG_CHILD_EXITED:
      on_child_exited(window, *state, low32(wparam));
      return 0;
    case core::MSG_CAPTURE:
    case core::MSG_PANEL:
    case core::MSG_SETTINGS:
      on_request(window, *state, message);
      return 0;
    case core::MSG_SET_HOTKEY: {
      const std::uint32_t mods = low32(wparam), vk = low32(static_cast<std::uintptr_t>(lparam));
      if (!set_hotkey(window, *state, mods, vk)) return 0;
      // The wanted hotkey changes only when registration succeeded; a failure answers 0 and leaves
      // everything as it was.
      state->wanted_hotkey = WantedHotkey{mods, vk};
      return 1;
    }
    case core::MSG_CAPTURE_OPENED:
    case core::MSG_PANEL_OPENED:
      on_announcement(window, *state, message, wparam, lparam);
      return 0;
    case core::MSG_QUERY_HOTKEY:
      return query_hotkey(*state);
    case core::MSG_BEGIN_UPDATE_HOLD:
      return begin_update_hold(*state, low32(wparam));
    case core::MSG_END_UPDATE_HOLD:
      // Only the panel's own process can end a hold.
      if (state->panel_slot.state != SlotState::Empty && state->panel_slot.pid == low32(wparam)) {
        state->update_hold = false;
      }
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

}  // namespace nesk::tray
