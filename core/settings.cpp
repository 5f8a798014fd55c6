/*
 * Supplies the default settings, with the save folder under the user's Pictures folder. It also
 * derives the blur strength from glass when no explicit blur is set. normalise_settings clamps
 * loaded values and fills glass_blur by calling effective_glass_blur.
 */
#include "core/settings.h"

#include <windows.h>

#include <knownfolders.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/document/numeric.h"
#include "core/file_system.h"

namespace nesk::core {

std::filesystem::path default_save_folder() {
  std::optional<std::filesystem::path> base = known_folder(FOLDERID_Pictures);
  if (!base) {
    const wchar_t* profile = _wgetenv(L"USERPROFILE");
    // The fallback order is the known Pictures folder, then %USERPROFILE%\Pictures, then a
    // relative "Pictures".
    base = profile ? std::filesystem::path(profile) / L"Pictures" : std::filesystem::path(L"Pictures");
  }
  return *base / L"tavrin.nesk";
}

Settings default_settings() {
  Settings settings;
  settings.folder = default_save_folder();
  return settings;
}

std::uint8_t effective_glass_blur(const Settings& settings) {
  if (settings.glass_blur) return std::min<std::uint8_t>(*settings.glass_blur, 100);
  if (settings.glass < 2) return 0;
  // One float rounding after each step, so the values match the look's own arithmetic.
  const float g = static_cast<float>(std::min<std::uint8_t>(settings.glass, 100));
  // Example: glass 75 gives 4.5, then 5.5, then 550, then 25, which matches the default
  // glass_blur. Glass 100 gives about 31.8 and rounds to 32.
  float blur = g * 0.06f;
  blur = blur + 1.0f;
  blur = blur * 100.0f;
  blur = blur / 22.0f;
  const float rounded = std::clamp(round_half_away(blur), 0.0f, 255.0f);
  return static_cast<std::uint8_t>(std::min(static_cast<int>(rounded), 100));
}

void normalise_settings(Settings& settings) {
  settings.quality = std::clamp<std::uint8_t>(settings.quality, 1, 100);
  settings.glass = std::min<std::uint8_t>(settings.glass, 100);
  // effective_glass_blur always returns a value, so glass_blur is present from here on and an
  // absent one takes the derived value.
  settings.glass_blur = effective_glass_blur(settings);
  settings.glass_shade = std::min<std::uint8_t>(settings.glass_shade, 100);
  settings.motion = std::min<std::uint8_t>(settings.motion, 100);
  // Example: 0xFF69B9F5 becomes 0x69B9F5.
  settings.accent &= 0x00FFFFFF;
}

}  // namespace nesk::core
