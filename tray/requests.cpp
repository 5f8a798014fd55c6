/*
 * Decides what to do with waiting requests given the two studio slots; it is called after every
 * change of state. It serves a pending capture first, then a pending panel or settings request.
 * During a quit it asks each running studio to close, and destroys the window once both slots are
 * empty. A capture needs the panel slot empty, so it closes the panel and waits for that exit to
 * pump again.
 */
#include "tray/requests.h"

#include "core/protocol.h"
#include "tray/studio_process.h"

namespace nesk::tray {
namespace {

// The slot is marked first so a window announced later still gets the close; the post goes out
// only when the window is known and belongs to the slot's process.
void request_close(StudioSlot& slot) {
  slot.state = SlotState::CloseRequested;
  if (window_owned_by(slot.hwnd, slot.pid)) PostMessageW(slot.hwnd, WM_CLOSE, 0, 0);
}

}  // namespace

void pump_requests(HWND window, ResidentState& state) {
  StudioSlot& panel = state.panel_slot;
  StudioSlot& capture = state.capture_slot;
  if (state.quitting) {
    if (panel.state == SlotState::Empty && capture.state == SlotState::Empty) {
      DestroyWindow(window);
      return;
    }
    for (StudioSlot* slot : {&panel, &capture}) {
      if (slot->state == SlotState::Running) request_close(*slot);
    }
    return;
  }
  if (state.capture_pending) {
    if (panel.state != SlotState::Empty) {
      if (panel.state != SlotState::CloseRequested) request_close(panel);
      return;
    }
    if (capture.state == SlotState::Empty) {
      state.capture_pending = false;
      launch_studio(window, state, core::MSG_CAPTURE);
      return;
    }
    // A capture studio that cannot be activated yet, for example with no window announced, keeps
    // the capture pending for a later pump.
    if (!activate_studio(capture, core::MSG_CAPTURE)) return;
    state.capture_pending = false;
  }
  if (!state.pending_request) return;
  // Panel and settings requests wait while a capture studio is still starting without a window.
  if (capture.state != SlotState::Empty && !capture.hwnd) return;
  if (panel.state == SlotState::Empty) {
    const std::uint32_t request = *state.pending_request;
    // Cleared before the start: a pump from inside an error box must not try it again.
    state.pending_request.reset();
    launch_studio(window, state, request);
    return;
  }
  if (activate_studio(panel, *state.pending_request)) state.pending_request.reset();
}

void on_tray_click(HWND window, ResidentState& state) {
  if (state.update_hold || state.quitting) return;
  StudioSlot& panel = state.panel_slot;
  // A running panel that is not already closing is toggled off by the click, and any waiting
  // request is dropped.
  if (panel.state == SlotState::Running &&
      !(window_owned_by(panel.hwnd, panel.pid) && GetPropW(panel.hwnd, core::CLOSING_PROPERTY))) {
    state.pending_request.reset();
    request_close(panel);
    return;
  }
  // A second click while a panel request still waits cancels it instead of queueing another.
  if (state.pending_request) {
    state.pending_request.reset();
    return;
  }
  state.pending_request = core::MSG_PANEL;
  pump_requests(window, state);
}

}  // namespace nesk::tray
