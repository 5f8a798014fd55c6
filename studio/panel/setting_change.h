#pragma once

#include <cstdint>

namespace nesk::studio::panel {

struct Panel;

// One discrete settings change packed in 64 bits: the kind in bits 0-7, a value byte in bits
// 8-15, an accent colour 0x00RRGGBB in bits 32-63.
using SettingChange = std::uint64_t;

enum class ChangeKind : std::uint8_t {
  Copy = 0,
  Format = 1,
  Theme = 2,
  Language = 3,
  Accent = 4,
  UseWindowsAccent = 5,
  ToggleAutosave = 6,
  ToggleCursor = 7,
  ToggleRunAtLogin = 8,
  ToggleAutoUpdates = 9,
};

constexpr SettingChange setting_change(ChangeKind kind, std::uint8_t value = 0) {
  return static_cast<SettingChange>(kind) | (static_cast<SettingChange>(value) << 8);
}
constexpr SettingChange accent_change(std::uint32_t rgb) {
  return static_cast<SettingChange>(ChangeKind::Accent) | (static_cast<SettingChange>(rgb & 0xFFFFFF) << 32);
}

// Applies the change to the panel's settings and saves them at once, putting them back whole
// when the save fails; the sign-in switch writes the registry instead. The status line shows
// the error, the palette follows the settings as they end up.
void change_setting(Panel& panel, SettingChange code);

// Saves the settings as they stand (a slider's value); a failure is shown and the value kept,
// a success clears the status line.
void persist_settings(Panel& panel);

}  // namespace nesk::studio::panel
