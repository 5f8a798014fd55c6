#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "core/settings.h"
#include "studio/shortcut/panel_window_system.h"

namespace nesk::studio::shortcut {

// Which modifier keys were down with the key being recorded.
struct HeldModifiers {
  bool alt = false;
  bool ctrl = false;
  bool shift = false;
  bool win = false;  // either Windows key

  bool operator==(const HeldModifiers&) const = default;
};

HeldModifiers held_modifiers(const PanelWindowSystem& system = system_panel_window());
// RegisterHotKey's bits: Alt 1, Ctrl 2, Shift 4, Win 8.
std::uint32_t modifier_bits(HeldModifiers held);

// What a key message does to a recording in progress. Every key message is kept from the
// framework while recording, so a typed key never also acts in the panel.
enum class RecordingKeyAction {
  NotAKey,  // not one of the four key messages: handled elsewhere
  Swallow,  // a modifier alone, or the release of an ordinary key
  Cancel,   // Escape
  Record,   // the combination is `recorded`
};

struct RecordingKey {
  RecordingKeyAction action = RecordingKeyAction::NotAKey;
  core::Hotkey recorded{};

  bool operator==(const RecordingKey&) const = default;
};

// Print Screen is recorded from its release: the system delivers no press of it to windows.
RecordingKey recording_key(UINT message, WPARAM wparam, HeldModifiers held);

// MSG_RECORDING_HOTKEY is an ordinary posted message that any process may send. Only a pair of
// known modifier bits that equals the resident's registration is taken; anything else is
// ignored and the recording goes on.
std::optional<core::Hotkey> forwarded_hotkey(WPARAM wparam, LPARAM lparam, std::optional<core::Hotkey> registered);

}  // namespace nesk::studio::shortcut
