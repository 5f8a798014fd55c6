/*
 * Reads whether Windows apps should use a dark theme, and picks out the setting-change messages
 * after which that answer may differ.
 */
#include "ui/platform/system_appearance.h"

#include <cwchar>

#include "core/windows_preferences.h"

namespace nesk::ui {

Appearance read_system_appearance() {
  const auto light = core::read_hkcu_dword("Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                                           "AppsUseLightTheme");
  // Only a value that is present and zero means Dark; a missing key or any other value gives
  // Light.
  return light.has_value() && *light == 0 ? Appearance::Dark : Appearance::Light;
}

bool may_change_appearance(UINT message, LPARAM lparam) {
  // The lparam is checked for null before it is read as the changed setting's wide-string name.
  if (message != WM_SETTINGCHANGE || lparam == 0) return false;
  return std::wcscmp(reinterpret_cast<const wchar_t*>(lparam), L"ImmersiveColorSet") == 0;
}

}  // namespace nesk::ui
