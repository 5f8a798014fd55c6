/*
 * Builds the Application section as one group: the language segmented row and the
 * launch-at-sign-in and update toggles. The sign-in toggle shows panel.run_at_login, the state
 * read back from the host, not a settings field, and change_setting sends its change to the host
 * instead of saving the settings.
 */
#include "studio/panel/settings_view/rows.h"
#include "studio/panel/settings_view/section_content.h"

namespace nesk::studio::panel {

std::vector<ui::Element> application_section(ui::RenderContext& cx, const Panel& panel, const PanelAct& act) {
  const core::Settings& s = panel.settings;
  const auto language = [&](std::string label, core::Language value) {
    return SegmentOption{std::move(label), s.language == value,
                         setting_change(ChangeKind::Language, static_cast<std::uint8_t>(value))};
  };
  const std::vector<SegmentOption> languages = {
      language(std::string(tr(panel, "Система", "System")), core::Language::System),
      language("Русский", core::Language::Ru), language("English", core::Language::En)};
  std::vector<ui::Element> content;
  content.push_back(
      settings_group(panel.palette)
          .child(settings_row(std::string(tr(panel, "Язык", "Language")), segmented_row(cx, panel, "language", languages, act)))
          .child(toggle_row(cx, panel, "run-at-login", std::string(tr(panel, "Запускать с Windows", "Launch at sign-in")),
                            panel.run_at_login, setting_change(ChangeKind::ToggleRunAtLogin), act))
          .child(toggle_row(cx, panel, "auto-updates",
                            std::string(tr(panel, "Проверять обновления", "Check for updates automatically")), s.auto_updates,
                            setting_change(ChangeKind::ToggleAutoUpdates), act)));
  return content;
}

}  // namespace nesk::studio::panel
