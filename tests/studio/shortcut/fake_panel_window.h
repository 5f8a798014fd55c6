#pragma once

#include <windows.h>

#include <map>
#include <optional>
#include <set>
#include <string>

#include "studio/shortcut/panel_window_system.h"

namespace nesk::studio::shortcut {

// A scripted desktop: windows with owners and root classes, the last message's position, the
// buttons and keys down and the resident's icon. Counts the cross-process icon queries.
struct FakeDesktop {
  struct Window {
    std::uint32_t pid = 0;
    std::wstring root_class;
  };
  std::uint32_t own_pid = 100;
  std::map<HWND, Window> windows;
  POINT message_pos{};
  std::set<int> down;  // buttons and keys
  std::optional<RECT> icon;
  int icon_queries = 0;

  PanelWindowSystem system() {
    return PanelWindowSystem{
        .window_owner_pid = [this](HWND window) { return windows.contains(window) ? windows[window].pid : 0u; },
        .own_pid = [this] { return own_pid; },
        .message_pos = [this] { return message_pos; },
        .button_down = [this](int vk) { return down.contains(vk); },
        .tray_icon_rect =
            [this] {
              ++icon_queries;
              return icon;
            },
        .root_class_name = [this](HWND window) { return windows.contains(window) ? windows[window].root_class : L""; },
        .key_down = [this](int vk) { return down.contains(vk); },
    };
  }
};

}  // namespace nesk::studio::shortcut
