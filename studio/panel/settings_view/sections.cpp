/*
 * Assembles one settings section as a page: it picks the title and content builder by section and
 * puts the content in a scrolling column under the header from section_header. For Appearance
 * only, the glass preview goes between the header and the scroll, so it stays in place while the
 * content scrolls.
 */
#include "studio/panel/settings_view/sections.h"

#include "studio/panel/settings_view/rows.h"
#include "studio/panel/settings_view/section_content.h"

namespace nesk::studio::panel {

ui::Element muted_note(const Panel& panel, std::string text) {
  return ui::div().text_size(12).text_colour(panel.palette.text_muted).child(std::move(text));
}

ui::Element render_section(ui::RenderContext& cx, const Panel& panel, SettingsSection section, const PanelAct& act,
                           const design::BackdropCell& backdrop) {
  // The switch has no default, so a section outside these four gives an empty title and no
  // content.
  std::string title;
  std::vector<ui::Element> content;
  switch (section) {
    case SettingsSection::Capture:
      title = tr(panel, "Съёмка", "Capture");
      content = capture_section(cx, panel, act);
      break;
    case SettingsSection::Files:
      title = tr(panel, "Файлы", "Files");
      content = files_section(cx, panel, act);
      break;
    case SettingsSection::Appearance:
      title = tr(panel, "Оформление", "Appearance");
      content = appearance_section(cx, panel, act);
      break;
    case SettingsSection::Application:
      title = tr(panel, "Приложение", "Application");
      content = application_section(cx, panel, act);
      break;
  }
  ui::Element page = section_header(cx, panel, title, act);
  // The section number in the id gives each section's column a distinct id. Zero basis and zero
  // minimums let the column take only the height that is left, so extra content scrolls instead of
  // stretching the page.
  ui::Element scroll = ui::div()
                           .id({"settings-content", static_cast<std::uint64_t>(section)})
                           .grow(1)
                           .shrink(1)
                           .basis(ui::px(0))
                           .min_w(ui::px(0))
                           .min_h(ui::px(0))
                           .overflow_y_scroll()
                           .flex_col()
                           .gap(12);
  for (ui::Element& e : content) scroll = std::move(scroll).child(std::move(e));
  // Appended before the scroll, so the preview sits above it.
  if (section == SettingsSection::Appearance) page = std::move(page).child(glass_preview(cx, panel, backdrop));
  return std::move(page).child(std::move(scroll));
}

}  // namespace nesk::studio::panel
