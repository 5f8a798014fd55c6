#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace nesk::studio::shortcut {

// Every system query the panel window's subclass makes, so its decisions can be scripted. The
// default is the real system.
struct PanelWindowSystem {
  // GetWindowThreadProcessId; 0 for a null or dead window.
  std::function<std::uint32_t(HWND window)> window_owner_pid;
  // GetCurrentProcessId.
  std::function<std::uint32_t()> own_pid;
  // GetMessagePos, as screen coordinates.
  std::function<POINT()> message_pos;
  // GetAsyncKeyState's high bit: the physical button is down now.
  std::function<bool(int vk)> button_down;
  // The resident's notification icon on screen, when it has one.
  std::function<std::optional<RECT>()> tray_icon_rect;
  // The class name of the window's root window, at most 63 UTF-16 units; empty when unknown.
  std::function<std::wstring(HWND window)> root_class_name;
  // GetKeyState < 0: the key was down when the message being handled was sent.
  std::function<bool(int vk)> key_down;
};

const PanelWindowSystem& system_panel_window();

// GetMessagePos packs signed 16-bit words: a display left of or above the primary one is negative.
POINT point_from_message_pos(DWORD packed);

}  // namespace nesk::studio::shortcut
