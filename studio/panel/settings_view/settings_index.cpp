/*
 * Builds the settings index page: a card of section rows from a fixed table, then the app-updates
 * card, both inside one scrolling column under the standard header. Clicking a row calls set_page
 * with that row's section. The updates card reads panel.update_state and panel.available_update to
 * choose its status line and whether to show a button. Its button hands update_action to `act`.
 */
#include "studio/panel/settings_view/settings_index.h"

#include <array>

#include "studio/design/button_fill.h"
#include "studio/design/buttons.h"
#include "studio/design/icons.h"
#include "studio/design/interaction_styles.h"
#include "studio/panel/panel_icons.h"
#include "studio/panel/settings_view/rows.h"

namespace nesk::studio::panel {
namespace {

// One entry of the index: its section, its icon, and the two forms of its title and description
// passed to tr.
struct IndexRow {
  SettingsSection section;
  std::string_view icon;
  std::string_view title_ru, title_en, about_ru, about_en;
};

// The table order is the on-screen order. A new section needs its entry here, with the array size
// raised, because more than 4 initializers fail to compile. It also needs its case in
// render_section.
const std::array<IndexRow, 4> SETTINGS_INDEX_ROWS = {{
    {SettingsSection::Capture, icons::CAPTURE_FRAME, "Съёмка", "Capture", "Клавиша, курсор и буфер обмена",
     "Shortcut, cursor and clipboard"},
    {SettingsSection::Files, icons::FOLDER, "Файлы", "Files", "Папка, формат и сохранение", "Folder, format and saving"},
    {SettingsSection::Appearance, icons::APPEARANCE, "Оформление", "Appearance", "Цвет, стекло и анимации",
     "Color, glass and motion"},
    {SettingsSection::Application, icons::APPLICATION, "Приложение", "Application", "Язык, автозапуск и обновления",
     "Language, startup and updates"},
}};

// The id pairs "section" with the section's number, so it stays the same across renders, and the
// same id goes to button_fill.
ui::Element index_row(ui::RenderContext& cx, const Panel& panel, const IndexRow& row, const PanelAct& act) {
  const design::Palette& palette = panel.palette;
  const ui::ElementId id{"section", static_cast<std::uint64_t>(row.section)};
  const std::string title(tr(panel, row.title_ru, row.title_en));
  ui::Element tile = ui::div()
                         .size(32)
                         .shrink(0)
                         .rounded(10)
                         .bg(palette.surface)
                         .flex_row()
                         .items_center()
                         .justify_center()
                         .child(design::svg_icon(row.icon, 17, palette.text));
  // Grows from a zero basis with a zero minimum width, so the text takes the leftover width and
  // shrinks, and the chevron stays at the far end.
  ui::Element words = ui::div()
                          .grow(1)
                          .shrink(1)
                          .basis(ui::px(0))
                          .min_w(ui::px(0))
                          .flex_col()
                          .gap(2)
                          .child(ui::div().text_size(14).font_weight(600).child(title))
                          .child(ui::div().text_size(11).text_colour(palette.text_muted).child(
                              std::string(tr(panel, row.about_ru, row.about_en))));
  // The whole row is one tab stop with the Button role and the title as its accessible label.
  ui::Element element = ui::div()
                            .id(id)
                            .role(ui::Role::Button)
                            .label(title)
                            .tab_stop()
                            .flex_row()
                            .items_center()
                            .h(58)
                            .gap(11)
                            .padding_x(10)
                            .rounded(12)
                            .border(1)
                            .border_colour(ui::rgba(0x00000000))
                            .cursor(ui::Cursor::Hand)
                            .on_click([act, section = row.section](const ui::ClickEvent&, ui::EventContext&) {
                              // Opens the section's own page through PanelPage::of.
                              act([section](Panel& p) { set_page(p, PanelPage::of(section)); });
                            })
                            .child(std::move(tile))
                            .child(std::move(words))
                            .child(design::svg_icon(icons::CHEVRON_RIGHT, 15, palette.text_muted));
  // The accent focus border is wrapped by button_fill under the row's id.
  return design::button_fill(cx, id, palette, false, design::focus_border(std::move(element), palette.accent));
}

// Checks in order: the Checking, Downloading and Failed stages give their own text; then a known
// update gives its version; then the Checked stage; else the generic label. So Failed with an
// update known still shows the stored failure text.
std::string card_state_text(const Panel& panel) {
  switch (panel.update_state.stage) {
    case UpdateStage::Checking: return std::string(tr(panel, "Проверяем обновления…", "Checking for updates…"));
    case UpdateStage::Downloading: return std::string(tr(panel, "Скачиваем и проверяем…", "Downloading and verifying…"));
    case UpdateStage::Failed: return panel.update_state.failure;
    default: break;
  }
  // The version string is appended after one space, exactly as stored.
  if (panel.available_update) {
    return std::string(tr(panel, "Доступна версия", "Version available")) + " " + panel.available_update->version;
  }
  if (panel.update_state.stage == UpdateStage::Checked) {
    return std::string(tr(panel, "Установлена последняя версия", "You’re up to date"));
  }
  return std::string(tr(panel, "Обновления приложения", "App updates"));
}

}  // namespace

// The status line carries the id "update-state", so it can be found while its text changes between
// stages.
ui::Element render_update_card(ui::RenderContext& cx, const Panel& panel, const PanelAct& act) {
  const design::Palette& palette = panel.palette;
  // Auto basis: the column's height is measured at the width it ends up with.
  ui::Element words = ui::div()
                          .grow(1)
                          .shrink(1)
                          .min_w(ui::px(0))
                          .flex_col()
                          .gap(3)
                          .child(ui::div().text_size(13).font_weight(600).child("tavrin.nesk  " +
                                                                               std::string(update::CURRENT_VERSION)))
                          .child(ui::div().id("update-state").text_size(11).text_colour(palette.text_muted).child(
                              card_state_text(panel)));
  // The card holds the text column first; the action button, when there is one, follows at the end
  // of the row.
  ui::Element card = ui::div()
                         .id("update-card")
                         .flex_row()
                         .items_center()
                         .gap(8)
                         .rounded(16)
                         .padding(ui::Edges{10, 12, 10, 12})
                         .bg(palette.surface)
                         .child(std::move(words));
  const UpdateStage state = panel.update_state.stage;
  // No button while Checking or Downloading, so the card cannot start a second run. Otherwise the
  // label is Update when a version is known and Check when not, and only Update is drawn in the
  // highlighted state.
  if (state != UpdateStage::Checking && state != UpdateStage::Downloading) {
    const bool update = panel.available_update.has_value();
    const std::string label(update ? tr(panel, "Обновить", "Update") : tr(panel, "Проверить", "Check"));
    card = std::move(card).child(design::text_button(cx, "update-action", label, update, palette)
                                     .role(ui::Role::Button)
                                     .label(label)
                                     .on_click([act](const ui::ClickEvent&, ui::EventContext&) {
                                       // Both labels send the same update_action; the card itself
                                       // does not choose between checking and updating.
                                       act([](Panel& p) { update_action(p); });
                                     }));
  }
  return card;
}

// The group's padding is overridden to 4 on every side for the rows.
ui::Element render_settings_index(ui::RenderContext& cx, const Panel& panel, const PanelAct& act) {
  ui::Element rows = settings_group(panel.palette).padding(4);
  for (const IndexRow& row : SETTINGS_INDEX_ROWS) rows = std::move(rows).child(index_row(cx, panel, row, act));
  // Zero basis and zero minimum height let the column take the height left under the header and
  // scroll the rows and card together. The card's wrapper has a 12 px top margin and does not
  // shrink.
  ui::Element scroll = ui::div()
                           .id("settings-index")
                           .grow(1)
                           .shrink(1)
                           .basis(ui::px(0))
                           .min_h(ui::px(0))
                           .flex_col()
                           .overflow_y_scroll()
                           .child(std::move(rows))
                           .child(ui::div().margin(ui::Edges{12, 0, 0, 0}).shrink(0).child(render_update_card(cx, panel, act)));
  // The header comes from section_header, so Back here also goes through go_back.
  return section_header(cx, panel, std::string(tr(panel, "Настройки", "Settings")), act).child(std::move(scroll));
}

}  // namespace nesk::studio::panel
