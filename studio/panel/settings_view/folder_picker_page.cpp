/*
 * Draws the folder picker page into a frame the caller supplies: a row of drive buttons, the
 * parent button with an editable path field and a Go button, the list of subfolders, and the
 * Cancel and Use this folder buttons. The page only reads the FolderPicker; every change goes
 * through the callbacks in FolderPickerActions, and navigation takes the target path. go_to and
 * run wrap those callbacks into click handlers that do nothing when the callback is empty. The
 * drive mask comes from logical_drives, which returns the bit mask of the Windows GetLogicalDrives
 * call.
 */
#include "studio/panel/settings_view/folder_picker_page.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <utility>

#include "core/text_choice.h"
#include "core/unicode.h"
#include "studio/design/buttons.h"
#include "studio/design/icons.h"
#include "studio/panel/folder_picker/folder_paths.h"
#include "studio/panel/panel_icons.h"
#include "ui/element/uniform_list.h"
#include "ui/text/text_input_element.h"

namespace nesk::studio::panel {
namespace {

// The folder is moved into the handler once; each click passes navigate its own copy, because
// navigate takes the path by value.
ui::ClickHandler go_to(std::function<void(std::filesystem::path)> navigate, std::filesystem::path folder) {
  return [navigate = std::move(navigate), folder = std::move(folder)](const ui::ClickEvent&, ui::EventContext&) {
    if (navigate) navigate(folder);
  };
}

ui::ClickHandler run(std::function<void()> action) {
  return [action = std::move(action)](const ui::ClickEvent&, ui::EventContext&) {
    if (action) action();
  };
}

ui::Element drives_row(ui::RenderContext& cx, const design::Palette& palette, std::uint32_t drives,
                       const FolderPickerActions& actions) {
  // Labels stay on one line: a label laid out at exactly its own width may otherwise break.
  ui::Element row = ui::div().flex_row().flex_wrap().gap(6).shrink(0).text_wrap(ui::TextWrap::NoWrap);
  // Bit i of the mask stands for drive letter i counted from A, as GetLogicalDrives reports it; a
  // mask of 0b101 gives two buttons, for i equal to 0 and 2.
  for (int i = 0; i < 26; ++i) {
    if ((drives & (1u << i)) == 0) continue;
    const std::string root = drive_root(i);
    // The id is keyed by the drive index, so each drive's button stays distinct.
    row = std::move(row).child(design::text_button(cx, {"drive", static_cast<std::uint64_t>(i)}, root, false, palette)
                                   .on_click(go_to(actions.navigate, core::path_from_utf8(root))));
  }
  return row;
}

ui::Element path_row(ui::RenderContext& cx, const design::Palette& palette, const core::Settings& settings,
                     const FolderPicker& picker, const FolderPickerActions& actions, ui::Element group) {
  const std::optional<std::filesystem::path> parent = parent_folder(picker.path);
  ui::Element parent_button =
      design::icon_button(cx, "parent", std::string(core::tr(settings, "На уровень выше", "Parent directory")),
                          icons::ARROW_UP, false, false, palette);
  // Without a parent folder the button is still drawn but has no click handler.
  if (parent) parent_button = std::move(parent_button).on_click(go_to(actions.navigate, *parent));
  // The field's text is read when the button is pressed, as typed.
  auto visit = [navigate = actions.navigate, field = picker.path_field.downgrade()](const ui::ClickEvent&, ui::EventContext&) {
    std::optional<std::string> typed;
    (void)field.update([&](ui::TextInput& input, const ui::ViewContext&) { typed = input.value(); });
    if (typed && navigate) navigate(core::path_from_utf8(*typed));
  };
  return std::move(group)
      .flex_row()
      .items_center()
      .gap(7)
      .child(std::move(parent_button))
      .child(ui::div().grow(1).shrink(1).basis(ui::px(0)).min_w(ui::px(0)).child(
          ui::text_input(picker.path_field, cx, palette.dark ? ui::Appearance::Dark : ui::Appearance::Light)
              .id("path-field")
              .w(ui::percent(100))))
      .child(design::icon_button(cx, "visit", std::string(core::tr(settings, "Перейти", "Go to path")),
                                 icons::ARROW_RIGHT, false, false, palette)
                 .on_click(std::move(visit)));
}

ui::Element folder_list(ui::RenderContext& cx, const design::Palette& palette, const core::Settings& settings,
                        const FolderPicker& picker, const FolderPickerActions& actions) {
  // Rows are built while this frame's tree is built, when the picker and the frame's context
  // are still there; a copy of 20,000 paths per frame would cost more than the whole frame.
  const std::vector<std::filesystem::path>* entries = &picker.entries;
  // Every row has the height kFolderRowHeight; the callback builds the row for index i from
  // entries[i] through the pointer taken above.
  ui::Element list = ui::uniform_list("folders", entries->size(), kFolderRowHeight,
                                      [&cx, palette, entries, navigate = actions.navigate](std::size_t i) {
                                        const std::filesystem::path& entry = (*entries)[i];
                                        const std::string name = core::utf8_lossy(entry.filename().native());
                                        ui::Element button = design::icon_button(cx, {"directory", i}, name, icons::FOLDER,
                                                                                 true, false, palette);
                                        // The bottom padding of kFolderRowHeight - 36 fills the
                                        // space below the button, so button and gap together make
                                        // up the fixed row height.
                                        return ui::div().padding(ui::Edges{0, 0, kFolderRowHeight - 36, 0}).child(
                                            std::move(button)
                                                .justify(ui::Justify::Start)
                                                .w(ui::percent(100))
                                                .text_wrap(ui::TextWrap::Ellipsis)
                                                .on_click(go_to(navigate, entry)));
                                      })
                         .shrink(1)
                         .min_h(ui::px(0));
  ui::Element area = ui::div().flex_col().grow(1).shrink(1).basis(ui::px(0)).min_h(ui::px(0)).child(std::move(list));
  // The message goes under the list while loading and when there are no subfolders; while loading
  // it always reads as opening.
  if (picker.loading || picker.entries.empty()) {
    area = std::move(area).child(ui::div()
                                     .id("folders-message")
                                     .shrink(0)
                                     .padding(12)
                                     .text_size(13)
                                     .text_colour(palette.text_muted)
                                     .child(std::string(picker.loading
                                                            ? core::tr(settings, "Открываем папку…", "Opening folder…")
                                                            : core::tr(settings, "Вложенных папок нет", "No subfolders"))));
  }
  return area;
}

ui::Element buttons_row(ui::RenderContext& cx, const design::Palette& palette, const core::Settings& settings,
                        const FolderPickerActions& actions) {
  // NoWrap keeps both labels on one line, and End justification puts the two buttons at the end of
  // the row.
  return ui::div()
      .flex_row()
      .items_center()
      .justify(ui::Justify::End)
      .gap(7)
      .shrink(0)
      .text_wrap(ui::TextWrap::NoWrap)
      .child(design::text_button(cx, "cancel-folder", std::string(core::tr(settings, "Отмена", "Cancel")), false, palette)
                 .on_click(run(actions.cancel)))
      .child(design::icon_button(cx, "use-folder", std::string(core::tr(settings, "Выбрать папку", "Use this folder")),
                                 design::CHECK_ICON, true, true, palette)
                 .on_click(run(actions.use_folder)));
}

}  // namespace

std::string folder_picker_title(const core::Settings& settings) {
  return std::string(core::tr(settings, "Папка сохранения", "Save folder"));
}

// Bits 0 to 25 of the result mark the drives present, one bit for each letter.
std::uint32_t logical_drives() { return GetLogicalDrives(); }

// frame.column and frame.path_group come from the caller, so their styling is kept and this page
// only adds its rows to them, in order from the drives down to the buttons.
ui::Element render_folder_picker(ui::RenderContext& cx, const design::Palette& palette, const core::Settings& settings,
                                 const FolderPicker& picker, std::uint32_t drives, const FolderPickerActions& actions,
                                 PickerPageFrame frame) {
  return std::move(frame.column)
      .child(drives_row(cx, palette, drives, actions))
      .child(path_row(cx, palette, settings, picker, actions, std::move(frame.path_group)))
      .child(folder_list(cx, palette, settings, picker, actions))
      .child(buttons_row(cx, palette, settings, actions));
}

}  // namespace nesk::studio::panel
