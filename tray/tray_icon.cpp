/*
 * Manages the notification area icon. refresh_tray_icon loads the icon matching the taskbar theme
 * and modifies or adds it. It then asks for version 4 behaviour, and the result decides which
 * callback events is_tray_click treats as clicks. remove_tray_icon deletes the icon and also frees
 * the registered hotkey and the icon image.
 */
#include "tray/tray_icon.h"

#include <shellapi.h>

#include "core/protocol.h"
#include "core/windows_preferences.h"

namespace nesk::tray {
namespace {

NOTIFYICONDATAW icon_data(HWND window) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = window;
  // The window and this uid together identify the icon in every Shell_NotifyIconW call.
  data.uID = core::TRAY_ICON_UID;
  return data;
}

}  // namespace

int tray_icon_resource(bool has_value, std::uint32_t uses_light_theme) {
  // A value of 0 (dark taskbar) gives ICON_TRAY_LIGHT; 1, any other value, or no value gives
  // ICON_TRAY_DARK.
  return has_value && uses_light_theme == 0 ? ICON_TRAY_LIGHT : ICON_TRAY_DARK;
}

void refresh_tray_icon(HWND window, ResidentState& state) {
  if (state.quitting) return;
  const auto light = core::read_hkcu_dword("Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                                           "SystemUsesLightTheme");
  // A missing registry value counts as 1, the light taskbar.
  const int resource = tray_icon_resource(light.has_value(), light.value_or(1));
  // The small icon size at the system DPI.
  const int size = GetSystemMetricsForDpi(SM_CXSMICON, GetDpiForSystem());
  auto* icon = static_cast<HICON>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resource), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
  NOTIFYICONDATAW data = icon_data(window);
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
  data.uCallbackMessage = core::MSG_TRAY_CALLBACK;
  data.hIcon = icon;
  lstrcpynW(data.szTip, core::RESIDENT_TITLE, ARRAYSIZE(data.szTip));
  // Modify works when the icon already exists; after a taskbar re-creation it fails, and the icon
  // is added anew.
  if (!Shell_NotifyIconW(NIM_MODIFY, &data)) Shell_NotifyIconW(NIM_ADD, &data);
  data.uVersion = NOTIFYICON_VERSION_4;
  // Version 4 is requested on every refresh, and the result is recorded for is_tray_click.
  state.icon_version4 = Shell_NotifyIconW(NIM_SETVERSION, &data) != FALSE;
  // The old image is destroyed only after the shell has been given the new one.
  if (state.tray_icon) DestroyIcon(state.tray_icon);
  state.tray_icon = icon;
}

void remove_tray_icon(HWND window, ResidentState& state) {
  NOTIFYICONDATAW data = icon_data(window);
  Shell_NotifyIconW(NIM_DELETE, &data);
  if (state.registered_hotkey) UnregisterHotKey(window, state.registered_hotkey->id);
  state.registered_hotkey.reset();
  if (state.tray_icon) DestroyIcon(state.tray_icon);
  state.tray_icon = nullptr;
}

bool is_tray_click(bool version4, std::uint32_t event) {
  // With version 4, NIN_SELECT, NIN_KEYSELECT and WM_CONTEXTMENU all count as clicks; older
  // versions send plain mouse-button messages.
  if (version4) return event == NIN_SELECT || event == NIN_KEYSELECT || event == WM_CONTEXTMENU;
  return event == WM_LBUTTONUP || event == WM_RBUTTONUP;
}

}  // namespace nesk::tray
