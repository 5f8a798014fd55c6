/*
 * Keeps the resident's single global hotkey. set_hotkey registers a combination under alternating
 * ids, so the old one stays in force until the new one succeeds. register_startup_hotkey tries
 * fallbacks at start. on_hotkey turns a press into a capture request, or forwards it to a
 * recording panel.
 */
#include "tray/hotkey.h"

#include "core/protocol.h"
#include "tray/requests.h"
#include "tray/studio_process.h"

namespace nesk::tray {

// Modifiers up to 0xF allow only the four modifier bits; the key must lie in 0x08 to 0xFE.
bool hotkey_values_valid(std::uint32_t mods, std::uint32_t vk) { return mods <= 0xF && vk >= 0x08 && vk <= 0xFE; }

bool set_hotkey(HWND window, ResidentState& state, std::uint32_t mods, std::uint32_t vk) {
  if (!hotkey_values_valid(mods, vk)) return false;
  if (state.registered_hotkey && state.registered_hotkey->mods == mods && state.registered_hotkey->vk == vk) return true;
  // Alternates ids so the new registration never collides with the one still held: current id 1
  // gives 2, while none or 2 gives 1.
  const int id = state.registered_hotkey && state.registered_hotkey->id == 1 ? 2 : 1;
  // MOD_NOREPEAT keeps a held combination from firing again and again.
  if (!RegisterHotKey(window, id, mods | MOD_NOREPEAT, vk)) return false;
  // The old registration is freed only after the new one is in force, so a failure leaves the
  // previous hotkey working.
  if (state.registered_hotkey) UnregisterHotKey(window, state.registered_hotkey->id);
  state.registered_hotkey = RegisteredHotkey{id, mods, vk};
  return true;
}

void register_startup_hotkey(HWND window, ResidentState& state) {
  const WantedHotkey candidates[] = {state.wanted_hotkey, {MOD_CONTROL | MOD_SHIFT, 0x34}, {MOD_CONTROL | MOD_ALT, VK_F9}};
  for (const WantedHotkey& candidate : candidates) {
    if (set_hotkey(window, state, candidate.mods, candidate.vk)) return;
  }
}

void on_hotkey(HWND window, ResidentState& state, WPARAM id) {
  if (!state.registered_hotkey || static_cast<WPARAM>(state.registered_hotkey->id) != id) return;
  const StudioSlot& panel = state.panel_slot;
  // A panel that marks its window as recording gets the combination itself instead of a new
  // capture.
  if (panel.state != SlotState::Empty && window_owned_by(panel.hwnd, panel.pid) &&
      GetPropW(panel.hwnd, core::RECORDING_PROPERTY)) {
    PostMessageW(panel.hwnd, core::MSG_RECORDING_HOTKEY, state.registered_hotkey->mods, state.registered_hotkey->vk);
    return;
  }
  // No capture is queued during an update hold.
  if (state.update_hold) return;
  state.capture_pending = true;
  pump_requests(window, state);
}

LRESULT query_hotkey(const ResidentState& state) {
  if (!state.registered_hotkey) return 0;
  // Modifiers go in the high 16 bits and the key in the low bits: Ctrl+Shift (0x6) with key 0x34
  // gives 0x60034.
  return static_cast<LRESULT>((state.registered_hotkey->mods << 16) | state.registered_hotkey->vk);
}

bool hotkey_conflict(const ResidentState& state) {
  return !state.registered_hotkey || state.registered_hotkey->mods != state.wanted_hotkey.mods ||
         state.registered_hotkey->vk != state.wanted_hotkey.vk;
}

}  // namespace nesk::tray
