/*
 * Supplies the real Win32 calls behind every PanelWindowSystem query, as one table built on first
 * use.
 */
#include "studio/shortcut/panel_window_system.h"

#include "core/resident_messages.h"

namespace nesk::studio::shortcut {

POINT point_from_message_pos(DWORD packed) {
  // The int16_t casts keep the sign: a low word of 0xFFF6 gives x = -10.
  return POINT{static_cast<std::int16_t>(packed & 0xFFFF), static_cast<std::int16_t>((packed >> 16) & 0xFFFF)};
}

const PanelWindowSystem& system_panel_window() {
  static const PanelWindowSystem system{
      .window_owner_pid =
          [](HWND window) -> std::uint32_t {
            if (!window) return 0;
            DWORD owner = 0;
            // A zero thread id means the call failed, so 0 is returned rather than owner.
            return GetWindowThreadProcessId(window, &owner) != 0 ? owner : 0;
          },
      .own_pid = [] { return static_cast<std::uint32_t>(GetCurrentProcessId()); },
      .message_pos = [] { return point_from_message_pos(GetMessagePos()); },
      .button_down = [](int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; },
      .tray_icon_rect = [] { return core::tray_icon_rect(); },
      .root_class_name =
          [](HWND window) -> std::wstring {
            const HWND root = window ? GetAncestor(window, GA_ROOT) : nullptr;
            if (!root) return {};
            wchar_t name[64] = {};
            // The 64-unit buffer holds 63 characters and the terminator; the returned length, 0 on
            // failure, trims the string.
            const int length = GetClassNameW(root, name, 64);
            return length > 0 ? std::wstring(name, static_cast<std::size_t>(length)) : std::wstring();
          },
      .key_down = [](int vk) { return GetKeyState(vk) < 0; },
  };
  return system;
}

}  // namespace nesk::studio::shortcut
