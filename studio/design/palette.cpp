/*
 * Resolves a view's Palette from the user settings and the system look. resolve_palette queries
 * the WindowsLook, picks the light or dark colour set, takes the accent from the settings or the
 * Windows accent global, and turns percentage settings into factors gated by system flags.
 * SystemLook reads the live system parameters and registry on each call; surface_palette derives
 * the variant for text on shaded glass.
 */
#include "studio/design/palette.h"

#include <windows.h>

#include "core/windows_preferences.h"
#include "studio/design/windows_accent/windows_accent.h"

namespace nesk::studio::design {
namespace {

class SystemLook final : public WindowsLook {
 public:
  bool high_contrast() const override {
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof contrast;
    // The result is not checked: dwFlags starts zeroed, so a failed call reports high contrast
    // off.
    SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0);
    return (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
  }
  bool client_area_animation() const override {
    // Starts TRUE, so a failed query reports animations on.
    BOOL on = TRUE;
    SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &on, 0);
    return on != FALSE;
  }
  bool dark(const core::Settings& settings) const override { return core::is_dark_theme(settings); }
  bool transparency() const override {
    const auto value =
        core::read_hkcu_dword("Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", "EnableTransparency");
    // A missing registry value counts as transparency allowed.
    return !value || *value != 0;
  }
};

// Setting 50 becomes 0.5.
float percent(std::uint8_t value) { return static_cast<float>(value) / 100.0f; }

}  // namespace

const WindowsLook& system_look() {
  static const SystemLook look;
  return look;
}

Palette resolve_palette(const core::Settings& settings, const ui::Globals& globals, std::uint64_t view_id,
                        const WindowsLook& look) {
  Palette p;
  const bool high_contrast = look.high_contrast();
  p.animations = look.client_area_animation();
  p.dark = look.dark(settings);
  std::uint32_t accent = settings.accent;
  if (settings.windows_accent) {
    // The Windows colour replaces the settings accent only when the global exists and holds a
    // colour.
    if (const auto* windows = globals.get<WindowsAccentColour>(); windows != nullptr && windows->accent) {
      accent = *windows->accent;
    }
  }
  // High contrast forces transparency off, which zeroes glass below and makes capsules paint
  // opaque; blur and shade are not gated.
  p.transparency = !high_contrast && look.transparency();
  p.text = ui::rgb(p.dark ? 0xF3F4F6 : 0x1C2026);
  p.text_muted = ui::rgb(p.dark ? 0xAEB4BD : 0x666C75);
  p.background = ui::rgb(p.dark ? 0x191B1E : 0xFAFAF9);
  p.surface = ui::rgb(p.dark ? 0x23262A : 0xFFFFFF);
  p.border = ui::rgb(p.dark ? 0x3B4046 : 0xDADCE0);
  // The mask keeps the low 24 bits, dropping any high byte.
  p.accent = ui::rgb(accent & 0xFFFFFF);
  p.accent_soft = p.accent.opacity(p.dark ? 0.26f : 0.27f);
  p.control = ui::rgb(p.dark ? 0x33373D : 0xE8EAED);
  p.glass = p.transparency ? percent(settings.glass) : 0.0f;
  p.glass_blur = percent(core::effective_glass_blur(settings));
  p.glass_shade = percent(settings.glass_shade);
  // With system animations off, motion 0 makes springs and capsule motions jump straight to their
  // targets.
  p.motion = p.animations ? percent(settings.motion) : 0.0f;
  p.view_id = view_id;
  return p;
}

Palette surface_palette(const Palette& palette) {
  // Only light palettes with shade at least 0.62 change; a NaN shade returns the palette
  // unchanged.
  if (palette.dark || !(palette.glass_shade >= 0.62f)) return palette;
  Palette p = palette;
  p.text = ui::rgb(0xF6F7F9);
  p.text_muted = ui::rgb(0xDCE0E6);
  p.border = ui::rgb(0xFFFFFF).opacity(0.18f);
  return p;
}

}  // namespace nesk::studio::design
