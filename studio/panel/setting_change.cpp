/*
 * Applies one packed SettingChange to the panel. change_setting unpacks the kind, the value byte
 * and the colour, apply writes them into the settings, and the result is saved, reported on the
 * status line and rolled back on a failed save. The run-at-login switch goes to the host instead
 * of the settings; persist_settings saves without changing anything.
 */
#include "studio/panel/setting_change.h"

#include "studio/panel/panel.h"

namespace nesk::studio::panel {
namespace {

void apply(core::Settings& s, ChangeKind kind, std::uint8_t value, std::uint32_t rgb) {
  switch (kind) {
    case ChangeKind::Copy: s.copy = static_cast<core::CopyPolicy>(value); break;
    // Only the lowest bit of the value is kept, so any byte maps to format 0 or 1.
    case ChangeKind::Format: s.format = static_cast<core::ImageFormat>(value & 1); break;
    case ChangeKind::Theme: s.theme = static_cast<core::Theme>(value); break;
    case ChangeKind::Language: s.language = static_cast<core::Language>(value); break;
    case ChangeKind::Accent:
      s.windows_accent = false;
      s.accent = rgb;
      break;
    case ChangeKind::UseWindowsAccent: s.windows_accent = true; break;
    case ChangeKind::ToggleAutosave: s.autosave = !s.autosave; break;
    case ChangeKind::ToggleCursor: s.cursor = !s.cursor; break;
    // change_setting handles this kind before calling apply, so this case is never reached from
    // there.
    case ChangeKind::ToggleRunAtLogin: break;
    case ChangeKind::ToggleAutoUpdates: s.auto_updates = !s.auto_updates; break;
  }
}

}  // namespace

void change_setting(Panel& panel, SettingChange code) {
  const auto kind = static_cast<ChangeKind>(code & 0xFF);
  // A kind past the last enumerator is dropped with no save and no status report.
  if (static_cast<std::uint8_t>(kind) > static_cast<std::uint8_t>(ChangeKind::ToggleAutoUpdates)) return;
  if (kind == ChangeKind::ToggleRunAtLogin) {
    const core::Status written = panel.host.set_run_at_login(!panel.run_at_login);
    panel.status.report(written);
    // After a successful write the switch state is read back from the host instead of being taken
    // as the flipped value.
    if (written) panel.run_at_login = panel.host.run_at_login_enabled();
    return;
  }
  // A whole copy, so a failed save restores every field at once.
  const core::Settings snapshot = panel.settings;
  apply(panel.settings, kind, static_cast<std::uint8_t>((code >> 8) & 0xFF), static_cast<std::uint32_t>(code >> 32));
  const core::Status saved = panel.host.save_settings(panel.settings);
  panel.status.report(saved);
  if (!saved) panel.settings = snapshot;
  // Recomputed after a rollback too, so the palette matches whichever settings stand.
  panel.palette = panel.host.resolve_palette(panel.settings);
  if (kind == ChangeKind::Theme) panel.host.apply_theme(panel.settings.theme);
}

void persist_settings(Panel& panel) {
  panel.status.report(panel.host.save_settings(panel.settings));
}

}  // namespace nesk::studio::panel
