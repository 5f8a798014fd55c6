/*
 * Resolves the appearance components draw with from the theme setting and the system's appearance,
 * works it out again after either changes, and notifies observers only when the outcome differs.
 */
#include "ui/base/theme_mode.h"

namespace nesk::ui {

Appearance resolve_appearance(core::Theme setting, Appearance system) {
  switch (setting) {
    case core::Theme::System: return system;
    case core::Theme::Light: return Appearance::Light;
    // Covers Dark and any value outside the known ones.
    default: return Appearance::Dark;
  }
}

ThemeMode::ThemeMode(core::Theme setting, Appearance system)
    : setting_(setting), system_(system), appearance_(resolve_appearance(setting, system)) {}

void ThemeMode::set_setting(core::Theme setting) {
  setting_ = setting;
  apply();
}

void ThemeMode::set_system(Appearance system) {
  system_ = system;
  apply();
}

void ThemeMode::apply() {
  const Appearance next = resolve_appearance(setting_, system_);
  // An unchanged outcome stops here; with the system Dark, switching the setting from System to
  // Dark notifies no one.
  if (next == appearance_) return;
  appearance_ = next;
  changed_.notify(appearance_);
}

}  // namespace nesk::ui
