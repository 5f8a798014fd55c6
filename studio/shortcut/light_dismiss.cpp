#include "studio/shortcut/light_dismiss.h"

#include <algorithm>

namespace nesk::studio::shortcut {

bool is_tray_class(std::wstring_view class_name) {
  return std::ranges::find(TRAY_WINDOW_CLASSES, class_name) != TRAY_WINDOW_CLASSES.end();
}

bool is_tray_window(HWND window, const PanelWindowSystem& system) {
  return window && is_tray_class(system.root_class_name(window));
}

bool panel_stays_open(HWND activated, const PanelWindowSystem& system) {
  if (activated && system.window_owner_pid(activated) == system.own_pid()) return true;
  const POINT at = system.message_pos();
  const std::optional<RECT> icon = system.tray_icon_rect();
  if (!icon || at.x < icon->left || at.x >= icon->right || at.y < icon->top || at.y >= icon->bottom) return false;
  // A mouse click still holds its button; a keyboard selection of the icon activates the tray.
  return system.button_down(VK_LBUTTON) || system.button_down(VK_RBUTTON) || is_tray_window(activated, system);
}

}  // namespace nesk::studio::shortcut
