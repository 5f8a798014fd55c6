/*
 * Chooses light or dark from the theme setting, reading the Windows app colour mode from
 * HKEY_CURRENT_USER only when the setting is System.
 */
#include "core/windows_preferences.h"

#include <windows.h>

#include <string>

#include "core/unicode.h"

namespace nesk::core {

std::optional<std::uint32_t> read_hkcu_dword(std::string_view subkey, std::string_view name) {
  const std::wstring wide_subkey = to_wide(subkey);
  const std::wstring wide_name = to_wide(name);
  DWORD value = 0;
  DWORD size = sizeof value;
  const LSTATUS code = RegGetValueW(HKEY_CURRENT_USER, wide_subkey.c_str(), wide_name.c_str(), RRF_RT_REG_DWORD,
                                    nullptr, &value, &size);
  // A missing key or value, a value not of type REG_DWORD, or any other failure all end here as
  // absent.
  if (code != ERROR_SUCCESS) return std::nullopt;
  return value;
}

bool is_dark_theme(const Settings& settings) {
  switch (settings.theme) {
    case Theme::Light: return false;
    case Theme::System: {
      const auto light = read_hkcu_dword("Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                                         "AppsUseLightTheme");
      // Only a readable value of 0 means dark; when the value is absent the theme falls back to
      // light.
      return light.has_value() && *light == 0;
    }
    default: return true;
  }
}

}  // namespace nesk::core
