#include "studio/panel/settings_view/folder_picker_page.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <utility>

#include "core/text_choice.h"
#include "core/unicode.h"
#include "studio/design/buttons.h"
#include "studio/panel/folder_picker/folder_paths.h"
#include "ui/element/uniform_list.h"
#include "ui/text/text_input_element.h"

namespace nesk::studio::panel {
namespace {

constexpr const char* kIconFolder =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"><path d="M20 20a2 2 0 0 0 2-2V8a2 2 0 0 0-2-2h-7.9a2 2 0 0 1-1.69-.9L9.6 3.9A2 2 0 0 0 7.93 3H4a2 2 0 0 0-2 2v13a2 2 0 0 0 2 2Z"/></svg>)";
constexpr const char* kIconArrowUp =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"><path d="m5 12 7-7 7 7"/><path d="M12 19V5"/></svg>)";
constexpr const char* kIconArrowRight =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"><path d="M5 12h14"/><path d="m12 5 7 7-7 7"/></svg>)";
constexpr const char* kIconCheck =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"><path d="M20 6 9 17l-5-5"/></svg>)";

std::string text(const core::Settings& settings, std::string_view russian, std::string_view english) {
  return std::string(core::tr(settings, russian, english));
}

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
  for (int i = 0; i < 26; ++i) {
    if ((drives & (1u << i)) == 0) continue;
    const std::string root = drive_root(i);
    row = std::move(row).child(design::text_button(cx, {"drive", static_cast<std::uint64_t>(i)}, root, false, palette)
                                   .on_click(go_to(actions.navigate, core::path_from_utf8(root))));
  }
  return row;
}

ui::Element path_row(ui::RenderContext& cx, const design::Palette& palette, const core::Settings& settings,
                     const FolderPicker& picker, const FolderPickerActions& actions, ui::Element group) {
  const std::optional<std::filesystem::path> parent = parent_folder(picker.path);
  ui::Element parent_button =
      design::icon_button(cx, "parent", text(settings, "На уровень выше", "Parent directory"), kIconArrowUp, false, false, palette);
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
      .child(design::icon_button(cx, "visit", text(settings, "Перейти", "Go to path"), kIconArrowRight, false, false, palette)
                 .on_click(std::move(visit)));
}

ui::Element folder_list(ui::RenderContext& cx, const design::Palette& palette, const core::Settings& settings,
                        const FolderPicker& picker, const FolderPickerActions& actions) {
  // Rows are built while this frame's tree is built, when the picker and the frame's context
  // are still there; a copy of 20,000 paths per frame would cost more than the whole frame.
  const std::vector<std::filesystem::path>* entries = &picker.entries;
  ui::Element list = ui::uniform_list("folders", entries->size(), kFolderRowHeight,
                                      [&cx, palette, entries, navigate = actions.navigate](std::size_t i) {
                                        const std::filesystem::path& entry = (*entries)[i];
                                        const std::string name = core::utf8_lossy(entry.filename().native());
                                        ui::Element button = design::icon_button(cx, {"directory", i}, name, kIconFolder,
                                                                                 true, false, palette);
                                        return ui::div().padding(ui::Edges{0, 0, kFolderRowHeight - 36, 0}).child(
                                            std::move(button)
                                                .justify(ui::Justify::Start)
                                                .w(ui::percent(100))
                                                .text_wrap(ui::TextWrap::Ellipsis)
                                                .on_click(go_to(navigate, entry)));
                                      })
                         .role(ui::Role::List)
                         .shrink(1)
                         .min_h(ui::px(0));
  ui::Element area = ui::div().flex_col().grow(1).shrink(1).basis(ui::px(0)).min_h(ui::px(0)).child(std::move(list));
  if (picker.loading || picker.entries.empty()) {
    area = std::move(area).child(ui::div()
                                     .id("folders-message")
                                     .shrink(0)
                                     .padding(12)
                                     .text_size(13)
                                     .text_colour(palette.text_muted)
                                     .child(picker.loading ? text(settings, "Открываем папку…", "Opening folder…")
                                                           : text(settings, "Вложенных папок нет", "No subfolders")));
  }
  return area;
}

ui::Element buttons_row(ui::RenderContext& cx, const design::Palette& palette, const core::Settings& settings,
                        const FolderPickerActions& actions) {
  return ui::div()
      .flex_row()
      .items_center()
      .justify(ui::Justify::End)
      .gap(7)
      .shrink(0)
      .text_wrap(ui::TextWrap::NoWrap)
      .child(design::text_button(cx, "cancel-folder", text(settings, "Отмена", "Cancel"), false, palette)
                 .on_click(run(actions.cancel)))
      .child(design::icon_button(cx, "use-folder", text(settings, "Выбрать папку", "Use this folder"), kIconCheck, true, true,
                                 palette)
                 .on_click(run(actions.use_folder)));
}

}  // namespace

std::string folder_picker_title(const core::Settings& settings) { return text(settings, "Папка сохранения", "Save folder"); }

std::uint32_t logical_drives() { return GetLogicalDrives(); }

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
