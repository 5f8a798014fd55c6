/*
 * Turns key messages and modifier state into recording decisions, and checks a hotkey the resident
 * forwards against the pair the recording started with.
 */
#include "studio/shortcut/recording_keys.h"

namespace nesk::studio::shortcut {
namespace {

constexpr std::uint32_t KNOWN_MODIFIERS = MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN;

bool is_modifier_key(std::uint32_t vk) {
  // VK_SHIFT to VK_MENU are the generic Shift, Ctrl and Alt codes; VK_LSHIFT to VK_RMENU are their
  // left and right forms.
  return (vk >= VK_SHIFT && vk <= VK_MENU) || vk == VK_LWIN || vk == VK_RWIN || (vk >= VK_LSHIFT && vk <= VK_RMENU);
}

}  // namespace

HeldModifiers held_modifiers(const PanelWindowSystem& system) {
  return HeldModifiers{.alt = system.key_down(VK_MENU),
                       .ctrl = system.key_down(VK_CONTROL),
                       .shift = system.key_down(VK_SHIFT),
                       .win = system.key_down(VK_LWIN) || system.key_down(VK_RWIN)};
}

std::uint32_t modifier_bits(HeldModifiers held) {
  return (held.alt ? MOD_ALT : 0u) | (held.ctrl ? MOD_CONTROL : 0u) | (held.shift ? MOD_SHIFT : 0u) |
         (held.win ? MOD_WIN : 0u);
}

RecordingKey recording_key(UINT message, WPARAM wparam, HeldModifiers held) {
  const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  if (!down && message != WM_KEYUP && message != WM_SYSKEYUP) return {};
  const std::uint32_t vk = LOWORD(wparam);
  if (is_modifier_key(vk)) return {RecordingKeyAction::Swallow};
  if (vk == VK_ESCAPE) return {RecordingKeyAction::Cancel};
  // Ordinary keys record on press, Print Screen on release: holding Ctrl and pressing V gives mods
  // MOD_CONTROL (2) and vk 'V'.
  if (down || vk == VK_SNAPSHOT) return {RecordingKeyAction::Record, core::Hotkey{modifier_bits(held), vk}};
  return {RecordingKeyAction::Swallow};
}

std::optional<core::Hotkey> forwarded_hotkey(WPARAM wparam, LPARAM lparam, std::optional<core::Hotkey> registered) {
  const auto vk = static_cast<std::uintptr_t>(lparam);
  // A bit other than the four modifiers rejects the message, and so does a key code wider than 32
  // bits, which the cast below would cut.
  if (!registered || (wparam & ~WPARAM{KNOWN_MODIFIERS}) != 0 || vk > 0xFFFFFFFFu) return std::nullopt;
  const core::Hotkey pair{static_cast<std::uint32_t>(wparam), static_cast<std::uint32_t>(vk)};
  if (pair != *registered) return std::nullopt;
  return pair;
}

}  // namespace nesk::studio::shortcut
