/*
 * Builds the Files section: the save folder with a Choose button that opens the folder picker
 * through the host, then a group with the autosave toggle, the PNG/JPEG row and, only for JPEG,
 * the quality slider.
 */
#include "core/unicode.h"
#include "studio/design/buttons.h"
#include "studio/panel/panel_icons.h"
#include "studio/panel/settings_view/rows.h"
#include "studio/panel/settings_view/section_content.h"
#include "studio/panel/settings_view/slider_row.h"

namespace nesk::studio::panel {

std::vector<ui::Element> files_section(ui::RenderContext& cx, const Panel& panel, const PanelAct& act) {
  const core::Settings& s = panel.settings;
  ui::Element choose = design::icon_button(cx, "choose-folder", std::string(tr(panel, "Выбрать", "Choose")), icons::FOLDER_OPEN,
                                           true, false, panel.palette)
                           .on_click([act](const ui::ClickEvent&, ui::EventContext&) {
                             act([](Panel& p) { p.host.open_folder_picker(p); });
                           });
  // The path label has zero basis and zero minimum width, so a long folder path shrinks and ends
  // in an ellipsis instead of pushing the Choose button out of the row.
  ui::Element folder_row = ui::div()
                               .flex_row()
                               .items_center()
                               .gap(6)
                               .padding(ui::Edges{0, 0, 7, 0})
                               .child(ui::div()
                                          .id("save-folder")
                                          .text_size(14)
                                          .grow(1)
                                          .shrink(1)
                                          .basis(ui::px(0))
                                          .min_w(ui::px(0))
                                          .text_wrap(ui::TextWrap::Ellipsis)
                                          .child(core::utf8_lossy(s.folder.native())))
                               .child(std::move(choose));
  std::vector<ui::Element> content;
  content.push_back(settings_group(panel.palette)
                        .child(muted_note(panel, std::string(tr(panel, "Папка сохранения", "Save folder")))
                                   .padding(ui::Edges{10, 0, 0, 0}))
                        .child(std::move(folder_row)));
  // The quality slider exists only while JPEG is chosen; choosing PNG drops it from the tree on
  // the next render.
  const bool jpeg = s.format == core::ImageFormat::Jpeg;
  // Value bytes 0 and 1 are what apply keeps after masking the Format value to its lowest bit.
  const std::vector<SegmentOption> formats = {{"PNG", !jpeg, setting_change(ChangeKind::Format, 0)},
                                              {"JPEG", jpeg, setting_change(ChangeKind::Format, 1)}};
  ui::Element group =
      settings_group(panel.palette)
          .child(toggle_row(cx, panel, "autosave", std::string(tr(panel, "Сохранять по «Готово»", "Save on Done")), s.autosave,
                            setting_change(ChangeKind::ToggleAutosave), act))
          .child(settings_row(std::string(tr(panel, "Формат", "File format")), segmented_row(cx, panel, "format", formats, act)));
  if (jpeg) {
    group = std::move(group).child(
        slider_row(cx, panel, std::string(tr(panel, "Качество JPEG", "JPEG quality")), "quality", SliderKind::Quality, act));
  }
  content.push_back(std::move(group));
  return content;
}

}  // namespace nesk::studio::panel
