#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/error.h"
#include "core/settings.h"
#include "studio/shortcut/shortcut_cell.h"
#include "ui/view/status_line.h"

namespace nesk::studio::shortcut {

// The resident and the settings file as a new shortcut reaches them; the default is the real
// resident and "settings.json".
struct ShortcutHost {
  // MSG_SET_HOTKEY: true when the resident registered the pair (at most 900 ms).
  std::function<bool(std::uint32_t mods, std::uint32_t vk)> set_resident_hotkey;
  // MSG_QUERY_HOTKEY: what the resident has registered; none on none, refusal or time-out.
  std::function<std::optional<core::Hotkey>()> query_resident_hotkey;
  std::function<core::Status(const core::Settings& settings)> save_settings;
};

const ShortcutHost& system_shortcut_host();

// The part of the panel's state a new shortcut changes.
struct ShortcutState {
  core::Settings& settings;
  // What the resident has registered, which may differ from settings.hotkey.
  std::optional<core::Hotkey>& active_hotkey;
  // The resident does not hold settings.hotkey.
  bool& hotkey_conflict;
  ui::StatusLine& status;
};

// F12 is the system's debugger key; a key with no modifier would swallow ordinary typing,
// except Print Screen and the function keys.
bool recorded_key_accepted(core::Hotkey key);

// The recording's outcome, once the panel has dropped its recording handle: nothing for a
// cancellation, a notice for a refused combination, else apply_shortcut. The caller re-renders.
void validate_recorded_key(const ShortcutHost& host, ShortcutState state, RecordedKey result);

// Registers the pair with the resident and only then saves it. The caller re-renders.
void apply_shortcut(const ShortcutHost& host, ShortcutState state, std::uint32_t mods, std::uint32_t vk);

}  // namespace nesk::studio::shortcut
