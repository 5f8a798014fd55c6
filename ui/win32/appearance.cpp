/*
 * Reads the per-user light-theme registry value and recognises the settings-change area name that
 * announces a colour mode change.
 */
#include "ui/win32/appearance.h"

#include <cwchar>

#include "core/windows_preferences.h"

namespace nesk::ui::win32 {

Appearance system_appearance() {
  const auto light = core::read_hkcu_dword("Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                                           "AppsUseLightTheme");
  // A missing or unreadable value counts as light; only an explicit zero means dark.
  return light.has_value() && *light == 0 ? Appearance::Dark : Appearance::Light;
}

bool is_appearance_change(LPARAM lparam) {
  const auto* area = reinterpret_cast<const wchar_t*>(lparam);
  return area != nullptr && std::wcscmp(area, L"ImmersiveColorSet") == 0;
}

}  // namespace nesk::ui::win32
